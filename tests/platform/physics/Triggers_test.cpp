/*
 * Checks when a trigger volume reports a body that enters it, and to whom. The shared fixture
 * places a gate and a car, moves the car by teleport or velocity, and runs steps; a TriggerLog on
 * the gate records the name of the collider behind each entry. Entries are found during a step, so
 * a moved object has to be stepped before the log is read. The last test builds its own engines,
 * because its callbacks remove objects while entries are being delivered.
 */
#include <gtest/gtest.h>

#include "platform/physics/PhysicsFixture.h"

namespace engine::testing {
namespace {

// The gate reaches 0.5 either side of z = 0 and the car 2 either side of its centre, so they
// overlap while the car's z is between -2.5 and 2.5.
class TriggerPhysicsTest : public PhysicsFixture {
 protected:
  GameObject& gate = trigger("Checkpoint1", {0, 1, 0}, {4, 2, 1});
  Rigidbody& car = body("Car", {0, 1, -10}, {1.8f, 1, 4});

  TriggerPhysicsTest() {
    car.useGravity = false;
    // The tag goes on the child because the collider sits there, and the callback reads the tag
    // through the collider.
    car.gameObject().transform().child(0).gameObject().tag = "Player";
  }
  const std::vector<std::string>& entered() { return gate.getComponent<TriggerLog>()->entered; }
  void putCarAt(float z) {
    car.transform().setPosition({0, 1, z});
    step(1);
  }
};

TEST_F(TriggerPhysicsTest, EntryIsReportedOncePerVisitAndAgainAfterLeaving) {
  putCarAt(-10);
  EXPECT_TRUE(entered().empty());
  putCarAt(-1);
  // The logged name is that of the collider's own object, not of the body's root.
  ASSERT_EQ(entered(), std::vector<std::string>{"CarCollider"});
  putCarAt(0);
  putCarAt(1);
  EXPECT_EQ(entered().size(), 1u) << "staying inside is not a new entry";
  putCarAt(10);
  EXPECT_EQ(entered().size(), 1u);
  putCarAt(0.5f);
  EXPECT_EQ(entered().size(), 2u) << "coming back is";
}

TEST_F(TriggerPhysicsTest, ADrivingBodyEntersOnTheStepItReachesTheVolume) {
  car.setVelocity({0, 0, 10});  // front at z = -8, the gate's near face at -0.5: 0.75 s
  std::vector<int> entrySteps;
  for (int i = 1; i <= 100; ++i) {
    size_t before = entered().size();
    step(1);
    if (entered().size() > before) entrySteps.push_back(i);
  }
  // 0.75 s is 37.5 steps: after step 37 the front is at -0.6, after step 38 at -0.4. A single
  // element also shows that driving on through the gate adds no second entry.
  EXPECT_EQ(entrySteps, std::vector<int>{38});
}

TEST_F(TriggerPhysicsTest, EveryComponentOfTheTriggerObjectHearsTheEntryWithTheCollider) {
  struct Seen : Component {
    Collider* other = nullptr;
    void onTriggerEnter(Collider& c) override { other = &c; }
  };
  // Added beside the gate's TriggerLog, so one entry has two listeners, and both are checked
  // below.
  auto& seen = gate.addComponent<Seen>();
  putCarAt(0);
  ASSERT_NE(seen.other, nullptr);
  EXPECT_EQ(seen.other->tag(), "Player");
  EXPECT_EQ(seen.other->attachedRigidbody(), &car);
  EXPECT_EQ(entered().size(), 1u);
}

TEST_F(TriggerPhysicsTest, StaticGeometryInsideATriggerIsNotAnEntry) {
  staticBox("RampPiece", {0, 1, 0}, {1, 1, 1});
  step(3);
  EXPECT_TRUE(entered().empty());
}

TEST_F(TriggerPhysicsTest, ATriggerSwitchedOffAndOnAroundTheCarReportsItAgain) {
  putCarAt(0);
  gate.setActive(false);
  step(2);
  gate.setActive(true);
  step(1);
  // The car has not moved, so the second entry shows that switching the gate off forgets who was
  // inside.
  EXPECT_EQ(entered().size(), 2u);
}

TEST_F(TriggerPhysicsTest, TriggersAreNotSolid) {
  staticBox("Ground", {0, -0.5f, 0}, {40, 1, 40});
  car.useGravity = true;
  car.transform().setPosition({0, 1.2f, 0});
  step(40);
  EXPECT_NEAR(car.transform().position().y, 0.5f, 0.05f) << "the car falls through the gate onto the ground";
  RaycastHit hit;
  ASSERT_TRUE(world.raycast({0, 0.5f, 5}, {0, 0, -1}, 20, hit));
  EXPECT_EQ(hit.rigidbody, &car) << "a ray passes through the trigger";
}

// Trigger callbacks respawn, finish and reload: whatever they switch off or
// destroy, the rest of the step's entries must still be delivered safely.
TEST(TriggerCallbackPhysicsTest, CallbacksMaySwitchOffOrDestroyEitherSide) {
  enum class Act { HideCar, DestroyCarNow, DestroyTriggerNow };
  struct Actor : Component {
    Act act = Act::HideCar;
    void onTriggerEnter(Collider& c) override {
      // Looked up before acting, since the act may destroy the collider, the car or this
      // component's own object; nothing is touched afterwards.
      GameObject& carRoot = c.attachedRigidbody()->gameObject();
      switch (act) {
        case Act::HideCar: carRoot.setActive(false); break;
        case Act::DestroyCarNow: carRoot.engine().destroyImmediate(carRoot); break;
        case Act::DestroyTriggerNow: gameObject().engine().destroyImmediate(gameObject()); break;
      }
    }
  };
  for (Act act : {Act::HideCar, Act::DestroyCarNow, Act::DestroyTriggerNow}) {
    Engine fresh;
    PhysicsWorld::install(fresh);
    GameObject& first = fresh.createObject("First");
    first.addComponent<BoxCollider>().isTrigger = true;
    // The Actor is added before the log so that it acts first, letting the log show whether
    // delivery went on after the car had gone.
    first.addComponent<Actor>().act = act;
    auto& firstLog = first.addComponent<TriggerLog>();
    GameObject& second = fresh.createObject("Second");
    second.addComponent<BoxCollider>().isTrigger = true;
    auto& secondLog = second.addComponent<TriggerLog>();
    GameObject& carRoot = fresh.createObject("Car");
    carRoot.addComponent<Rigidbody>().useGravity = false;
    carRoot.addComponent<BoxCollider>();
    fresh.frame(Time::fixedDeltaTime());
    // When the trigger destroys itself, firstLog goes with it, so that reference may be read only
    // in the other two cases.
    const bool carGone = act != Act::DestroyTriggerNow;
    if (carGone) {
      EXPECT_TRUE(firstLog.entered.empty()) << "the car left before the trigger's next component";
    }
    EXPECT_EQ(secondLog.entered.size(), carGone ? 0u : 1u) << static_cast<int>(act);
    // A further frame has to cope with whatever was hidden or destroyed in the first.
    fresh.frame(Time::fixedDeltaTime());
  }
}

}  // namespace
}  // namespace engine::testing
