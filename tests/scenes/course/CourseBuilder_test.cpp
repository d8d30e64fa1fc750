/*
 * Builds courses into an engine with a physics world and inspects the objects that result: names,
 * tags, colliders, meshes, and the components attached through callbacks. A small parsed course
 * serves the detailed tests, and the recording() callbacks note each attach call in two maps that
 * the tests read afterwards. A built course starts with its root switched off, so tests about
 * physics, waking or drawing must call setActive(true) first. The last test runs the same build
 * over the shipped levels and checks their design rules.
 */
#include "scenes/course/CourseBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/fx/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/physics/PhysicsWorld.h"
#include "scenes/course/CourseTestData.h"
#include "scenes/course/RacingLine.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Stands in for a game component: notes when it wakes.
struct Recorder : engine::Component {
  // Counts rather than flags, so waking twice would show up as well as not waking.
  int awakes = 0;
  void awake() override { ++awakes; }
};

class CourseBuilderTest : public testing_support::EngineTest {
 protected:
  // The world must be in place before a test builds a course, since the colliders enter it when
  // the root is switched on.
  CourseBuilderTest() { engine::PhysicsWorld::install(engine()); }

  // Parses anew and returns a copy, so a test may change its course, as the slope test does with
  // the pieces, without touching another's.
  CourseFile course() {
    CourseLoad load = parseCourse(course_testing::smallCourse().dump(), "test.json");
    EXPECT_TRUE(load) << load.error;
    return *load.course;
  }

  // Every attach call, by kind: the object's name and the volume it was given.
  CourseAttachments recording() {
    // The callbacks hold a pointer to the fixture and write into its maps, so they may be used
    // only while the fixture lives. The records add up over several builds until a test clears
    // them.
    CourseAttachments a;
    auto volume = [this](const char* kind) {
      // The kind is captured by value because the outer lambda has returned by the time the
      // builder calls this one.
      return [this, kind](GameObject& o, const CourseVolume& v) {
        attached[kind].push_back(o.name);
        volumes[o.name] = v.position;
        // Gives the object something that wakes, so the sleep test can tell when the level's
        // components start.
        o.addComponent<Recorder>();
      };
    };
    // Markers are handed over without a volume, so there is only a name to note.
    auto marker = [this](const char* kind) {
      return [this, kind](GameObject& o) { attached[kind].push_back(o.name); };
    };
    a.startMarker = marker("start");
    a.finishMarker = marker("finish");
    a.finishTrigger = volume("finishTrigger");
    a.checkpoint = volume("checkpoint");
    a.respawnVolume = volume("respawn");
    a.slowMotionZone = volume("slowMotion");
    a.fire = volume("fire");
    a.fireOut = volume("fireOut");
    a.cameraShake = volume("cameraShake");
    return a;
  }

  // Looks at direct children only and returns null when none matches. The finish trigger hangs
  // under the finish marker, so it takes two calls to reach it.
  GameObject* child(GameObject& parent, const std::string& name) {
    for (engine::Transform* t : parent.transform().children()) {
      if (t->gameObject().name == name) return &t->gameObject();
    }
    return nullptr;
  }

  std::map<std::string, std::vector<std::string>> attached;
  std::map<std::string, Vec3> volumes;
};

TEST_F(CourseBuilderTest, BuildsEveryObjectByItsNameWithTheGamesComponentsAttached) {
  GameObject& root = object("Level7");
  BuiltCourse built = buildCourse(course(), root, recording());

  using Names = std::vector<std::string>;
  // Comparing whole lists checks the count along with the name: a callback called twice for one
  // object would give two entries and fail.
  EXPECT_EQ(attached["start"], Names{"StartMarker"});
  EXPECT_EQ(attached["finish"], Names{"FinishMarker"});
  EXPECT_EQ(attached["finishTrigger"], Names{"FinishTrigger"});
  EXPECT_EQ(attached["checkpoint"], Names{"Checkpoint1"});
  EXPECT_EQ(attached["respawn"], Names{"RespawnVolume1"});
  EXPECT_EQ(attached["slowMotion"], Names{"SlowMotionZone1"});
  EXPECT_EQ(attached["fire"], Names{"Fire1"});
  EXPECT_EQ(attached["fireOut"], Names{"FireOut1"});
  EXPECT_EQ(attached["cameraShake"], Names{"CameraShake1"});
  // Shows that the callback gets the volume belonging to its own object, not just the right kind
  // of call.
  EXPECT_EQ(volumes["FireOut1"], (Vec3{0, 11.25f, 28}));

  ASSERT_NE(built.startMarker, nullptr);
  EXPECT_EQ(built.startMarker->tag, "mapStarting");
  EXPECT_EQ(built.startMarker->transform().position(), (Vec3{0, 10, 2}));
  EXPECT_EQ(built.finishMarker->tag, "endPoint");
  EXPECT_EQ(built.finishTrigger->transform().parent(), &built.finishMarker->transform());
  for (const char* name : {"Piece1", "Piece2", "Piece3", "StartMarker", "FinishMarker", "Checkpoint1", "RespawnVolume1",
                           "SlowMotionZone1", "Fire1", "FireOut1", "CameraShake1"}) {
    EXPECT_NE(child(root, name), nullptr) << name;
  }
  ASSERT_NE(built.racingLine, nullptr);
  EXPECT_EQ(built.racingLine->points().size(), 3u);
  EXPECT_FLOAT_EQ(built.racingLine->length(), 36);
}

TEST_F(CourseBuilderTest, VolumesAreTriggersOfTheirSizeAndPiecesAreSolid) {
  GameObject& root = object("Level1");
  buildCourse(course(), root, recording());
  for (const char* name : {"Checkpoint1", "RespawnVolume1", "SlowMotionZone1", "Fire1", "FireOut1", "CameraShake1"}) {
    auto* box = child(root, name)->getComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr) << name;
    // A volume that was not a trigger would be solid, and the car would crash into a checkpoint
    // instead of passing through it.
    EXPECT_TRUE(box->isTrigger) << name;
  }
  EXPECT_EQ(child(root, "RespawnVolume1")->getComponent<engine::BoxCollider>()->size, (Vec3{100, 10, 100}));
  EXPECT_EQ(child(root, "CameraShake1")->transform().eulerAngles().y, 90);
  auto* finish = child(*child(root, "FinishMarker"), "FinishTrigger")->getComponent<engine::BoxCollider>();
  EXPECT_TRUE(finish->isTrigger);
  // The finish trigger has a size of its own, although it is a child of the marker and not of the
  // root.
  EXPECT_EQ(finish->size, (Vec3{10, 4, 4}));

  auto* deck = child(root, "Piece1");
  ASSERT_NE(deck->getComponent<engine::MeshCollider>(), nullptr);
  EXPECT_FALSE(deck->getComponent<engine::MeshCollider>()->isTrigger);
  EXPECT_EQ(deck->getComponent<engine::MeshCollider>()->size, (Vec3{10, 1, 120}));
  // Once the course is on, its roads are drawn painted in tiles, one mesh per
  // colour, over exactly the boxes they are.
  auto drawings = [&] {
    std::vector<engine::MeshRenderer*> found;
    for (engine::Transform* t : root.transform().children()) {
      if (t->gameObject().name == "Roads") found.push_back(t->gameObject().getComponent<engine::MeshRenderer>());
    }
    return found;
  };
  EXPECT_TRUE(drawings().empty()) << "an unplayed course draws nothing yet";
  root.setActive(true);
  const auto drawn = drawings();
  ASSERT_EQ(drawn.size(), 3u) << "a deck, an orange ramp and a yellow wedge";
  // The extent of the mesh equals the collider's size, so what the player sees and what the wheels
  // touch have the same dimensions.
  EXPECT_EQ(drawn[0]->mesh->boundsMax() - drawn[0]->mesh->boundsMin(), (Vec3{10, 1, 120}));
  EXPECT_EQ(drawn[1]->color, engine::Color::rgb(255, 136, 0));
  // What the game's fire and water components work on.
  auto* flames = child(root, "Fire1")->getComponent<engine::ParticleSystem>();
  EXPECT_EQ(flames->effect, "fire");
  // Flames rise from the fire's whole floor, just clear of the deck, to reach a car's underside.
  EXPECT_EQ(flames->emitSize, (Vec3{10, 0, 3}));
  // Compared with a tolerance because the height is computed in floats, where an exact match with
  // -1.4 cannot be relied on.
  EXPECT_NEAR(flames->emitCenter.y, -1.4f, 1e-5f);
  EXPECT_NE(child(root, "FireOut1")->getComponent<engine::MeshRenderer>(), nullptr);
}

// An unplayed course costs nothing: none of its components wake and none of its
// colliders is in the physics world until the level switches its root on.
TEST_F(CourseBuilderTest, ACourseSleepsUntilItsRootIsSwitchedOn) {
  GameObject& root = object("Level3");
  buildCourse(course(), root, recording());
  // Frames have to run here: a component that wakes by mistake would do so during one, and
  // checking straight after the build could miss it.
  frames(2);
  auto& world = engine::PhysicsWorld::current();
  EXPECT_FALSE(root.activeSelf());
  EXPECT_EQ(world.nativeObjectCount(), 0);
  auto* checkpoint = child(root, "Checkpoint1")->getComponent<Recorder>();
  EXPECT_EQ(checkpoint->awakes, 0);

  root.setActive(true);
  frames(1);
  // Exactly one, so the frames spent asleep left nothing behind that wakes it a second time.
  EXPECT_EQ(checkpoint->awakes, 1);
  EXPECT_EQ(world.nativeObjectCount(), 3) << "the three pieces; triggers are tested as boxes, not Bullet objects";
}

// The car drives up a ramp along the piece's forward and down a wedge: the
// collider must slope the way the file (and its checks) mean.
TEST_F(CourseBuilderTest, RampsClimbAndWedgesFallAlongThePiecesForward) {
  CourseFile c = course();
  // Two slopes of equal size, 20 units apart in x so that a ray over one cannot hit the other.
  // Each is 2 high around y = 1 and 10 long around z = 0, so it spans y 0 to 2 and z -5 to 5.
  c.pieces = {{PieceKind::Ramp, {0, 1, 0}, {4, 2, 10}, {}, {}}, {PieceKind::Wedge, {20, 1, 0}, {4, 2, 10}, {}, {}}};
  GameObject& root = object("Slopes");
  // No attachments are passed, so the build has to work with all the callbacks left empty.
  buildCourse(c, root);
  root.setActive(true);
  auto heightAt = [](float x, float z) {
    // The ray starts at y = 10 and goes 20 down, well past both slopes. It finds them only because
    // the root has been switched on.
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::PhysicsWorld::current().raycast({x, 10, z}, {0, -1, 0}, 20, hit)) << x << ", " << z;
    return hit.point.y;
  };
  // The ramp rises 2 over 10 units from z = -5. At z = -4 that is 1/10 of the way, 0.2, and at z =
  // 4 it is 9/10, 1.8. The wedge gives the same two heights the other way round.
  EXPECT_NEAR(heightAt(0, -4), 0.2f, 0.05f);
  EXPECT_NEAR(heightAt(0, 4), 1.8f, 0.05f);
  EXPECT_NEAR(heightAt(20, -4), 1.8f, 0.05f);
  EXPECT_NEAR(heightAt(20, 4), 0.2f, 0.05f);
}

TEST_F(CourseBuilderTest, PositionsAreInTheRootsFrame) {
  GameObject& root = object("Moved");
  root.transform().setPosition({100, 0, -50});
  BuiltCourse built = buildCourse(course(), root);
  // The marker sits at (0, 10, 2) in the course, and the root's (100, 0, -50) is added to it: z
  // becomes 2 - 50 = -48.
  EXPECT_EQ(built.startMarker->transform().position(), (Vec3{100, 10, -48}));
}

// Every level shipped with the game loads, builds and keeps the rules its
// design relies on.
TEST_F(CourseBuilderTest, EveryLevelLoadsAndBuilds) {
  int levelsWithFire = 0;
  for (int level = 0; level < kLevelCount; ++level) {
    SCOPED_TRACE("level index " + std::to_string(level));
    CourseLoad load = loadLevelCourse(level);
    ASSERT_TRUE(load) << load.error;
    const CourseFile& c = *load.course;
    // The records of the level before must go first, or the counts below would include its
    // checkpoints and fires.
    attached.clear();
    GameObject& root = object("Level" + std::to_string(level));
    BuiltCourse built = buildCourse(c, root, recording());
    EXPECT_EQ(attached["checkpoint"].size(), c.checkpoints.size());
    EXPECT_EQ(attached["fire"].size(), c.fires.size());
    EXPECT_GE(c.slowMotionZones.size(), 1u) << "every level has a slow-motion jump";

    // Each fire has water after it on the racing line.
    const RacingLine& line = *built.racingLine;
    for (size_t i = 0; i < c.fires.size(); ++i) {
      // Places are compared as distance along the racing line, not in world axes, so "after" holds
      // on bends as well.
      const float fireAt = line.nearest(c.fires[i].position).along;
      bool waterAfter = false;
      for (const CourseVolume& water : c.fireOuts) {
        const float at = line.nearest(water.position).along;
        // Water counts when it lies beyond the fire by less than 60 units: for a fire at 100,
        // anything between 100 and 160, both ends excluded. One such surface is enough, and the
        // others cannot undo it.
        waterAfter = waterAfter || (at > fireAt && at < fireAt + 60);
      }
      EXPECT_TRUE(waterAfter) << "fires[" << i << "] has no extinguishing surface after it";
    }
    if (!c.fires.empty()) ++levelsWithFire;
  }
  // The fire check passes trivially for a level without fires, so this makes sure that it was put
  // to work on at least five.
  EXPECT_GE(levelsWithFire, 5);
}

}  // namespace
}  // namespace game
