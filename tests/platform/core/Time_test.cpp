/*
 * Checks what follows game time, what follows real time, and how waits, delayed calls and event
 * subscriptions end with the object that owns them. Tests move time on by hand through the
 * fixture, so each expected count follows from the seconds or frames run. The last test builds its
 * own engines to check values that outlive any one of them.
 */
#include <gtest/gtest.h>

#include "platform/core/Event.h"
#include "platform/core/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::Time;

class TimeTest : public testing_support::EngineTest {};

struct Waiter : engine::Component {
  bool gameDone = false, realDone = false;
  int frameSteps = 0;
  engine::Routine gameWait() {
    co_await engine::waitForSeconds(1.0);
    gameDone = true;
  }
  engine::Routine realWait() {
    co_await engine::waitForSecondsRealtime(1.0);
    realDone = true;
  }
  // Never finishes by itself; only the end of its object stops it.
  engine::Routine everyFrame() {
    for (;;) {
      ++frameSteps;
      co_await engine::nextFrame();
    }
  }
};

TEST_F(TimeTest, GameTimeWaitStandsStillWhilePausedButRealTimeWaitRuns) {
  auto& w = object("w").addComponent<Waiter>();
  frames(1);
  w.startRoutine(w.gameWait());
  w.startRoutine(w.realWait());
  Time::setTimeScale(0);
  seconds(3);
  EXPECT_TRUE(w.realDone);
  EXPECT_FALSE(w.gameDone);
  Time::setTimeScale(1);
  // The 3 paused seconds counted for nothing: 0.9 is still short of the 1.0 waited for, and 0.9 +
  // 0.2 = 1.1 is past it.
  seconds(0.9);
  EXPECT_FALSE(w.gameDone);
  seconds(0.2);
  EXPECT_TRUE(w.gameDone);
}

TEST_F(TimeTest, OneFrameWaitResumesOncePerFrameAndEndsWithItsObject) {
  auto& o = object("w");
  auto& w = o.addComponent<Waiter>();
  w.startRoutine(w.everyFrame());
  EXPECT_EQ(w.frameSteps, 1) << "a routine runs at once up to its first wait";
  frames(3);
  // One step at the start plus one for each of the three frames.
  EXPECT_EQ(w.frameSteps, 4);
  engine().destroy(o);
  frames(2);  // the routine is gone with its object: nothing touches freed memory
}

TEST_F(TimeTest, DelayedCallAlsoRunDirectlyStillRunsWhenDue) {
  struct Caller : engine::Component {
    int runs = 0;
    void handler() { ++runs; }
  };
  auto& c = object("c").addComponent<Caller>();
  c.invoke("handler", [&c] { c.handler(); }, 0.5);
  // A direct call leaves the pending one alone, so runs goes from 1 to 2 once 0.6 s have passed
  // the 0.5 s delay.
  c.handler();
  EXPECT_EQ(c.runs, 1);
  EXPECT_TRUE(c.isInvoking("handler"));
  seconds(0.6);
  EXPECT_EQ(c.runs, 2);
  EXPECT_FALSE(c.isInvoking("handler"));
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
  struct Counter : engine::Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
  };
  auto& c = object("c").addComponent<Counter>();
  frames(1);
  c.steps = 0;
  seconds(1.0);
  // At 0.02 s a step, 1 s of game time holds 50 steps; at half scale the same second holds 0.5 s,
  // so 25.
  EXPECT_EQ(c.steps, 50);
  Time::setTimeScale(0.5f);
  c.steps = 0;
  seconds(1.0);
  EXPECT_EQ(c.steps, 25);
  Time::setTimeScale(0);
  c.steps = 0;
  seconds(1.0);
  EXPECT_EQ(c.steps, 0);
}

TEST_F(TimeTest, DestroyedSubscriberIsNeverCalled) {
  struct Listener : engine::Component {};
  engine::Event<int> event;
  auto& alive = object("alive").addComponent<Listener>();
  auto& doomed = object("doomed");
  auto& gone = doomed.addComponent<Listener>();
  int aliveCalls = 0, goneCalls = 0;
  event.subscribe(alive, [&](int) { ++aliveCalls; });
  event.subscribe(gone, [&](int) { ++goneCalls; });
  // No frame runs before the event is raised, so the subscriber must be passed over from the
  // moment of this call.
  engine().destroy(doomed);
  event.invoke(1);
  EXPECT_EQ(aliveCalls, 1);
  EXPECT_EQ(goneCalls, 0);
}

TEST_F(TimeTest, SubscribingWhileRaisedWaitsForTheNextRaise) {
  struct Listener : engine::Component {};
  engine::Event<> event;
  auto& l = object("l").addComponent<Listener>();
  int late = 0;
  // The first raise only adds the inner handler, leaving late at 0. The second calls it once and
  // adds another, which again has to wait.
  event.subscribe(l, [&] { event.subscribe(l, [&] { ++late; }); });
  event.invoke();
  EXPECT_EQ(late, 0);
  event.invoke();
  EXPECT_EQ(late, 1);
}

engine::Static<int> counter{5};
engine::StaticEvent<> staticEvent;

TEST(Statics, FreshEngineResetsEveryRegisteredStatic) {
  {
    engine::Engine e;
    // Changed, like the event below, while the first engine is alive; that engine is gone before
    // the next is built, which must find 5 and no subscribers.
    counter = 9;
    auto& o = e.createObject("o");
    struct L : engine::Component {};
    staticEvent.subscribe(o.addComponent<L>(), [] {});
  }
  engine::Engine fresh;
  EXPECT_EQ(counter.get(), 5);
  EXPECT_EQ(staticEvent.size(), 0u);
}

}  // namespace
