// Static events: subscriptions from any thread, raised on the main one.
#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Event.h"
#include "support/EngineFixture.h"

namespace {

class EventTest : public testing_support::EngineTest {};

// Adds 1600 subscriptions from eight threads while another thread keeps raising the event, then
// removes them from eight threads again.
TEST_F(EventTest, SubscribersOnManyThreadsAtOnceAreAllKeptAndUnsubscribedAgain) {
  engine::Event<> event;
  auto& owner = object("listener").addComponent<engine::Component>();
  constexpr int kThreads = 8, kEach = 200;
  std::atomic<int> heard{0};
  // One list for each thread, so storing the ids needs no lock.
  std::vector<std::vector<engine::SubscriptionId>> ids(kThreads);
  std::atomic<bool> raising{true};
  // The main thread keeps raising while the others change the list under it.
  std::thread raiser([&] {
    while (raising) event();
  });
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) ids[t].push_back(event.subscribe(owner, [&] { ++heard; }));
    });
  }
  for (auto& t : threads) t.join();
  // Cleared only after all subscribers have joined, so raising goes on for as long as the list
  // grows.
  raising = false;
  raiser.join();
  EXPECT_EQ(event.size(), static_cast<size_t>(kThreads * kEach)) << "no subscription lost to a race";
  // The raiser called handlers an unknown number of times, so counting starts afresh for one
  // raise, which must reach each handler exactly once.
  heard = 0;
  event();
  EXPECT_EQ(heard, kThreads * kEach);

  threads.clear();
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (auto id : ids[t]) event.unsubscribe(id);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(event.size(), 0u);
}

}  // namespace
