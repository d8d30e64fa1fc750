// The car's sounds registered with the sound manager, so pausing the level
// silences them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "vehicle/VehicleHooksFixture.h"

namespace {

using engine::AudioSource;
using vehicle_testing::VehicleHooksTest;

// Checks which of a car's sound sources end up in the sound manager's engineSounds list, and what
// pausing and resuming do with them. Tests build a second car beside the fixture's, let time pass,
// then read the list by source name through registered and count. The list belongs to the manager
// and is shared by all cars, so buildCar empties it just before waking the new one.
class VehicleSounds : public VehicleHooksTest {
 protected:
  engine::GameObject& buildCar(int layout, bool nitro = false) {
    engine::CarDesign design;
    design.nitro = nitro;
    engine::GameObject& o = engine::buildCar(engine(), design, {10, 0.36f, 0}, nullptr, false);
    // Set while the car is still inactive, since the layout decides which sources it registers on
    // waking.
    o.getComponent<engine::VehicleController>()->audio().layout = layout;
    // Drops what the fixture's own car registered. The check lets buildCar also work after the
    // manager has been destroyed.
    if (game::soundManager::instance) game::soundManager::instance->engineSounds.clear();
    o.setActive(true);
    return o;
  }
  // The names of the registered sources still present, in order, of one car or all.
  std::vector<std::string> registered(const engine::GameObject* of = nullptr) const {
    std::vector<std::string> names;
    for (const auto& s : sounds->engineSounds) {
      // An entry turns null once its source is gone, so it is tested before its parent is read.
      // Only sources directly under the given car match.
      if (s && (!of || &s->transform().parent()->gameObject() == of)) names.push_back(s->gameObject().name);
    }
    return names;
  }
  long count(const std::string& name, const engine::GameObject* of = nullptr) const {
    const auto names = registered(of);
    return std::count(names.begin(), names.end(), name);
  }
};

TEST_F(VehicleSounds, AWakingCarRegistersItsEngineIdleReverseAndWindSources) {
  struct Case {
    int layout;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {1, {"Engine Sound", "Engine Off Sound", "Idle Sound", "Reverse Sound", "Wind Sound"}},
      {3,
       {"Engine Sound 1", "Engine Off Sound 1", "Engine Sound 2", "Engine Off Sound 2", "Engine Sound 3",
        "Engine Off Sound 3", "Idle Sound", "Reverse Sound", "Wind Sound"}},
  };
  // Names are compared in order: layout 1 gives one on/off engine pair, layout 3 gives three, each
  // followed by idle, reverse and wind.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    engine::GameObject& o = buildCar(c.layout);
    EXPECT_EQ(registered(), c.names) << "brake and turbo stay out";
    engine().destroyImmediate(o);
  }
}

TEST_F(VehicleSounds, NitroSoundsAreRegisteredOnceOverAWholeLevel) {
  engine::GameObject& o = buildCar(1, true);
  auto& nitroCar = *o.getComponent<engine::VehicleController>();
  nitroCar.canControl = false;
  nitroCar.gasInput = 1;
  // Four bursts of one second on and two off; registering per burst would give a count of 4
  // instead of 1.
  for (int burst = 0; burst < 4; ++burst) {
    nitroCar.nitroInput = true;
    seconds(1);
    nitroCar.nitroInput = false;
    seconds(2);
  }
  EXPECT_EQ(count("Nitro Sound"), 1);
  EXPECT_EQ(count("Nitro Blow Sound"), 1);
  EXPECT_EQ(count("Skid Sound"), 0);
}

TEST_F(VehicleSounds, OneShotsThatRemovedThemselvesAreSkippedOnPauseAndResume) {
  engine::GameObject& o = buildCar(1);
  frames(2);  // the first physics step starts the engine: a one-shot
  // Taken while the one-shot still plays, so the size includes its entry.
  const size_t listed = sounds->engineSounds.size();
  EXPECT_EQ(count("engine_start one-shot", &o), 1);
  seconds(5);
  ASSERT_EQ(count("engine_start one-shot", &o), 0) << "it ended and removed itself";
  // The name is gone but the length is unchanged: the list now holds a null entry, which pause and
  // resume must step over.
  ASSERT_EQ(sounds->engineSounds.size(), listed) << "its entry stays";

  sounds->gamePaused();
  for (const auto& s : sounds->engineSounds) {
    if (s) {
      EXPECT_FALSE(s->enabled()) << s->gameObject().name;
    }
  }
  sounds->gameResumed();
  for (const auto& s : sounds->engineSounds) {
    if (s) {
      EXPECT_TRUE(s->enabled()) << s->gameObject().name;
    }
  }
  EXPECT_TRUE(engine().log().errors().empty());
}

TEST_F(VehicleSounds, ACarWithoutASoundManagerKeepsItsSoundsToItself) {
  // The fixture's sounds pointer is invalid from here on, so this test must not call registered or
  // count and judges by the error log instead.
  engine().destroyImmediate(sounds->gameObject());
  EXPECT_NO_THROW(buildCar(2));
  frames(2);
  EXPECT_TRUE(engine().log().errors().empty());
}

}  // namespace
