/*
 * Checks when and in what order an engine calls the hooks of its components, from waking to
 * destruction, and how objects, tags and systems are looked up on the way. Recording components
 * append to one journal shared by the tests, which is emptied for each test and then compared with
 * an expected list or searched for single entries. Tests read it both straight after a call and
 * after running frames, which tells what happens at once from what waits for a frame. Other small
 * components throw, destroy their own object or count passes, to show that the remaining
 * components still get their turns.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/EngineFixture.h"

using engine::GameObject;

namespace {

// Outlives any single test, so the fixture empties it, and a test in several phases clears it
// again to look at one phase alone.
std::vector<std::string> journal;

// Writes every hook it receives into the journal as "<object>.<hook>".
class Recorder : public engine::Component {
 public:
  // May stay empty. When set it runs after the "update" entry is written, so what the callback
  // journals follows that entry.
  std::function<void()> onUpdate;
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate();
  }
  void lateUpdate() override { note("lateUpdate"); }
  void onDisable() override { note("onDisable"); }
  void onDestroy() override { note("onDestroy"); }

 private:
  // Entries carry the object's name, not its identity: two objects both called "service" write the
  // same "service.start", which lets a test count them together.
  void note(const char* hook) { journal.push_back(gameObject().name + "." + hook); }
};

class Thrower : public engine::Component {
 public:
  void update() override { throw std::runtime_error("boom"); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  // GoogleTest builds a new fixture for each test, so no entries leak in from the test before.
  LifecycleTest() { journal.clear(); }
};

TEST_F(LifecycleTest, SceneObjectsAllWakeBeforeAnyStartsAndFrameRunsInOrder) {
  engine().registerScene("S", [](engine::Engine& e) {
    e.createObject("a").addComponent<Recorder>();
    e.createObject("b").addComponent<Recorder>();
  });
  engine().loadScene("S");
  frames(1, 0.02);  // one fixed step's worth
  // Object a is enabled before b even wakes, yet a.start waits until b is enabled too. After that
  // each pass visits both objects before the next pass begins, in the order they were created.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start",
                                               "a.fixedUpdate", "b.fixedUpdate", "a.update", "b.update",
                                               "a.lateUpdate", "b.lateUpdate"}));
}

TEST_F(LifecycleTest, ActivationFromInsideAnotherComponentWakesAtOnceAndStartsNextFrame) {
  GameObject* hidden = nullptr;
  loadScene("S", [&](engine::Engine& e) {
    auto& caller = e.createObject("caller").addComponent<Recorder>();
    hidden = &e.createObject("hidden");
    hidden->addComponent<Recorder>();
    // Switched off while the scene is still being built, before its objects wake. Otherwise
    // hidden.awake would stand in the journal ahead of "activating".
    hidden->setActive(false);
    // Called from a frame, after the scene builder has returned. It reaches hidden by reference,
    // which works because that pointer lives in the test body and not in the builder.
    caller.onUpdate = [&] {
      if (hidden->activeSelf()) return;
      journal.push_back("activating");
      hidden->setActive(true);
      journal.push_back("activated");
    };
  });
  // Index of the first match, or the journal's size when there is none. If "activating" is at 5,
  // then awake must be at 6, onEnable at 7 and "activated" at 8, which proves that both hooks ran
  // inside setActive(true).
  auto at = [](const std::string& s) { return std::find(journal.begin(), journal.end(), s) - journal.begin(); };
  EXPECT_EQ(at("hidden.awake"), at("activating") + 1);
  EXPECT_EQ(at("hidden.onEnable"), at("activating") + 2);
  EXPECT_EQ(at("activated"), at("activating") + 3);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "hidden.update"), 0) << "no update before start";
  journal.clear();
  frames(1);
  // The start comes before everything else in the new frame, including the hooks of the caller,
  // which started earlier.
  EXPECT_EQ(journal.front(), "hidden.start");
  EXPECT_NE(std::find(journal.begin(), journal.end(), "hidden.update"), journal.end());
}

TEST_F(LifecycleTest, ChildrenOfAnInactiveParentSleepUntilItWakes) {
  GameObject& parent = object("parent");
  parent.setActive(false);
  // Created under a parent that is already off, so the recorder added next has no active moment in
  // which to wake.
  GameObject& child = object("child", &parent);
  child.addComponent<Recorder>();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(child.activeInHierarchy());
  parent.setActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"child.awake", "child.onEnable"}));
  parent.setActive(false);
  // The child's own flag was never touched; the parent's change alone reaches it as onDisable.
  EXPECT_EQ(journal.back(), "child.onDisable");
}

TEST_F(LifecycleTest, DestroyedObjectIsAbsentAtOnceAndGoneAtEndOfFrame) {
  GameObject& doomed = object("doomed");
  doomed.addComponent<Recorder>();
  engine::Handle<GameObject> handle(doomed);
  frames(1);
  journal.clear();
  // No frame runs between this call and the three checks below, so the handle, the search and the
  // access through the handle all treat the object as gone before its onDestroy has run.
  engine().destroy(doomed);
  EXPECT_FALSE(handle.present());
  EXPECT_EQ(engine().findObjectOfType<Recorder>(), nullptr);
  EXPECT_THROW((void)handle->name, engine::AbsentHandle);
  frames(1);
  // The whole list is compared, so it also shows that a doomed object gets no update, fixed or
  // late update in its last frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"doomed.onDisable", "doomed.onDestroy"}));
  EXPECT_TRUE(engine().objects().empty());
}

TEST_F(LifecycleTest, ExceptionInOneCallbackIsLoggedAndTheFrameGoesOn) {
  // Created first, so its exception comes ahead of the recorder's turn in the update pass.
  object("bad").addComponent<Thrower>();
  object("good").addComponent<Recorder>();
  frames(2);
  // One late update in each of the two frames: the throw ended neither the update pass nor the
  // frame.
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "good.lateUpdate"), 2);
  ASSERT_FALSE(engine().log().errors().empty());
  EXPECT_EQ(engine().log().errors().front(), "Thrower.update on 'bad': boom");
}

TEST_F(LifecycleTest, AbsentHandleUseIsReportedNotUndefined) {
  struct UsesMissing : engine::Component {
    // Never assigned, so using it in update raises an error inside a callback, which ends up in
    // the log as any other exception there does.
    engine::Handle<GameObject> missing;
    void update() override { missing->setActive(false); }
  };
  object("user").addComponent<UsesMissing>();
  frames(1);
  ASSERT_EQ(engine().log().errors().size(), 1u);
  EXPECT_NE(engine().log().errors().front().find("absent"), std::string::npos);
}

TEST_F(LifecycleTest, FindByTagAndClassSeeOnlyActiveObjects) {
  GameObject& a = object("a");
  a.tag = "endPoint";
  a.addComponent<Recorder>();
  a.setActive(false);
  GameObject& b = object("b");
  b.tag = "endPoint";
  // Both objects carry the tag and a is older, so b can be the answer only if inactive objects are
  // passed over. Once a is active again, it wins as the first one created.
  EXPECT_EQ(engine().findWithTag("endPoint"), &b);
  EXPECT_EQ(engine().findObjectOfType<Recorder>(), nullptr);
  a.setActive(true);
  EXPECT_EQ(engine().findWithTag("endPoint"), &a);
  EXPECT_NE(engine().findObjectOfType<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButStillWakes) {
  GameObject& o = object("o");
  auto& r = o.addComponent<Recorder>();
  // Lets the component wake and start first, so that the later entries come from switching it off
  // and on alone.
  frames(1);
  r.setEnabled(false);
  journal.clear();
  frames(1);
  EXPECT_TRUE(journal.empty());
  r.setEnabled(true);
  // Just onEnable: switching a component back on does not wake it a second time.
  EXPECT_EQ(journal, std::vector<std::string>{"o.onEnable"});
}

}  // namespace

namespace {

// A second copy of a kept service removes itself the moment it wakes.
struct SelfRemover : engine::Component {
  // Shared by all instances and kept between tests, so a test must set it to 0 before it loads its
  // scene.
  static inline int woken = 0;
  void awake() override {
    // The first instance counts 1 and stays; the second and third count 2 and 3 and go. The call
    // must stay last, since it destroys the object this very component belongs to.
    if (++woken > 1) gameObject().engine().destroyImmediate(gameObject());
  }
};

TEST_F(LifecycleTest, AnObjectMayDestroyItselfAtOnceWhileWaking) {
  SelfRemover::woken = 0;
  loadScene("S", [](engine::Engine& e) {
    for (int i = 0; i < 3; ++i) {
      auto& o = e.createObject("service");
      o.addComponent<SelfRemover>();
      o.addComponent<Recorder>();
      e.createObject("child", &o).addComponent<Recorder>();
    }
  });
  EXPECT_EQ(SelfRemover::woken, 3);
  // All three woke but one root is left, and the single "service.start" and "child.start" show
  // that neither the removed copies nor their children went on to start.
  EXPECT_EQ(engine().roots().size(), 1u);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "service.start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.start"), 1);
}

}  // namespace

namespace {

// Counts the pass hooks it overrides; the others stay the engine's empty ones.
struct PassCounter : engine::Component {
  // Kept in the base so that the test can read every variant through a PassCounter pointer.
  int fixed = 0, frame = 0, late = 0;
};
struct FixedOnly : PassCounter {
  void fixedUpdate() override { ++fixed; }
};
struct FrameOnly : PassCounter {
  void update() override { ++frame; }
};
struct LateOnly : PassCounter {
  void lateUpdate() override { ++late; }
};
struct FrameAndLate : FrameOnly {
  void lateUpdate() override { ++late; }
};
// Takes its own object away at once in its first update.
struct GoneInUpdate : engine::Component {
  void update() override { gameObject().engine().destroyImmediate(gameObject()); }
};

// Passes step over hooks a component leaves empty, and over nothing else.
TEST_F(LifecycleTest, EachPassCallsEveryComponentThatUsesItsHook) {
  struct Case {
    PassCounter* counter;
    int fixed, frame, late;
  };
  GameObject& o = object("o");
  // Removes itself in the middle of the first update pass; the exact counts below would show a
  // neighbour skipped or called twice because of it.
  object("gone").addComponent<GoneInUpdate>();
  auto& idle = o.addComponent<PassCounter>();
  // The numbers are the expected fixed, frame and late counts after ten frames. FrameAndLate
  // inherits one hook and adds another, so it must be found by both passes.
  const Case cases[] = {{&o.addComponent<FixedOnly>(), 10, 0, 0},
                        {&o.addComponent<FrameOnly>(), 0, 10, 0},
                        {&o.addComponent<LateOnly>(), 0, 0, 10},
                        {&o.addComponent<FrameAndLate>(), 0, 10, 10},
                        {&idle, 0, 0, 0}};
  frames(10, 0.02);  // one fixed step a frame
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter->typeName());
    EXPECT_EQ(c.counter->fixed, c.fixed);
    EXPECT_EQ(c.counter->frame, c.frame);
    EXPECT_EQ(c.counter->late, c.late);
  }
  EXPECT_EQ(engine().findObjectOfType<GoneInUpdate>(), nullptr);
}

// A system looked up before it was added is found once it is there.
TEST_F(LifecycleTest, SystemsAreFoundByTypeAsTheyAreAdded) {
  struct Clock : engine::EngineSystem {};
  struct Weather : engine::EngineSystem {};
  EXPECT_EQ(engine().system<Clock>(), nullptr);
  // Added before Clock, so a lookup that merely returned the first system would fail. Ownership
  // passes to the engine, and the returned reference is what the lookups are compared with.
  Weather& weather = engine().addSystem(std::make_unique<Weather>());
  Clock& clock = engine().addSystem(std::make_unique<Clock>());
  EXPECT_EQ(engine().system<Clock>(), &clock);
  EXPECT_EQ(engine().system<Weather>(), &weather);
  EXPECT_EQ(engine().system<Clock>(), &clock) << "asked again";
}

}  // namespace
