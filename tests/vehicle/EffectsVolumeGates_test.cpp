// The engine and brake sounds obey the stored effects volume.
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioSource.h"
#include "vehicle/VehicleHooksFixture.h"

namespace {

using engine::VehicleAudio;
using engine::VehicleController;
using vehicle_testing::VehicleHooksTest;

class EffectsVolumeGates : public VehicleHooksTest {
 protected:
  // A car with `layout` engine sources whose gas is held at `gasInput`.
  VehicleController& carWith(int layout, float gasInput) {
    engine::GameObject& o = engine::buildCar(engine(), engine::CarDesign{}, {10, 0.36f, 0}, nullptr, false);
    auto& c = *o.getComponent<VehicleController>();
    // Layout and gas are set before the object is switched on, so the car starts up with both in
    // place.
    c.audio().layout = layout;
    c.canControl = false;
    c.gasInput = gasInput;
    o.setActive(true);
    return c;
  }
};

TEST_F(EffectsVolumeGates, TheEngineIsSilentBelowFivePercentEffects) {
  struct Case {
    int layout;
    float effects;
    bool open;
  };
  const Case cases[] = {{1, 0.04f, false}, {1, 0.05f, true}, {1, 1.0f, true},
                        {2, 0.04f, false}, {3, 0.05f, true}, {3, 1.0f, true}};
  constexpr float kGas = 0.5f;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.layout << " sources at effects " << c.effects);
    prefs().setFloat(game::dataController::SFX, c.effects);
    VehicleController& v = carWith(c.layout, kGas);
    frames(3);
    const VehicleAudio& a = v.audio();
    // A closed gate counts as no throttle whatever the gas input: 0.5 at effects 0.05, but 0 at
    // 0.04.
    const float throttle = c.open ? kGas : 0.0f;
    for (size_t i = 0; i < a.engine.size(); ++i) {
      // A single source is scaled from the full engine volume; with two or three, each is scaled
      // from the volume of its own band.
      const float band = c.layout == 1 ? a.maxEngineVolume : v.audio().bandVolume(v, static_cast<int>(i));
      EXPECT_FLOAT_EQ(a.engine[i]->volume, band * throttle) << "engine " << i;
      EXPECT_EQ(a.engine[i]->pitch > 0, c.open) << "engine " << i;
      EXPECT_EQ(a.engineOff[i]->pitch, a.engine[i]->pitch) << "one pitch for all";
      // In the one-source layout the engine-off volume is the effects setting less 0.05, so 1.0
      // gives 0.95 and 0.05 gives 0. The other layouts use the share of the band that the throttle
      // leaves: half at gas 0.5, and the full band with the gate closed, where it is the pitch
      // that is not above zero.
      const float off = c.layout == 1 ? (c.open ? c.effects - 0.05f : 0.0f) : band * (1 - throttle);
      EXPECT_NEAR(a.engineOff[i]->volume, off, 1e-6f) << "engine off " << i;
    }
    EXPECT_FLOAT_EQ(a.idle->volume, c.open ? a.idleVolume : 0.0f);
    EXPECT_EQ(a.idle->pitch > 0, c.open);
    if (c.layout == 1) {
      EXPECT_EQ(a.engine[0]->isPlaying(), c.open) << "started only with the gate open";
      EXPECT_EQ(a.idle->isPlaying(), c.open);
    }
    // Every case builds its car at the same spot, so this one is removed before the next is built.
    engine().destroyImmediate(v.gameObject());
  }
}

TEST_F(EffectsVolumeGates, FullEffectsInTheOneSourceLayoutLeaveTheEngineOffAt95Percent) {
  prefs().setFloat(game::dataController::SFX, 1.0f);
  VehicleController& v = carWith(1, 0);
  frames(2);
  EXPECT_FLOAT_EQ(v.audio().engineOff[0]->volume, 0.95f);
}

TEST_F(EffectsVolumeGates, WithoutTheProgressStoreTheGateIsClosed) {
  prefs().setFloat(game::dataController::SFX, 1.0f);
  // The stored volume is at full, so the silence checked below comes from the missing store and
  // not from a low setting.
  engine().destroyImmediate(game::dataController::instance->gameObject());
  VehicleController& v = carWith(1, 1);
  frames(2);
  EXPECT_EQ(v.audio().engine[0]->volume, 0);
  EXPECT_EQ(v.audio().idle->volume, 0);
}

TEST_F(EffectsVolumeGates, TheBrakesSquealOnlyRollingForwardWithTheGateOpen) {
  struct Case {
    float effects;
    float forwardSpeed;
    bool squeals;
  };
  // Each silent case changes one condition of the first: effects below the gate, or rolling
  // backwards.
  for (Case c : {Case{1.0f, 15, true}, Case{0.04f, 15, false}, Case{1.0f, -6, false}}) {
    SCOPED_TRACE(testing::Message() << "effects " << c.effects << ", speed " << c.forwardSpeed);
    prefs().setFloat(game::dataController::SFX, c.effects);
    car->canControl = false;
    car->brakeInput = 1;
    // The speed is set directly and checked after a single frame, before the held brake can stop
    // the car.
    body->setVelocity({0, 0, c.forwardSpeed});
    frames(1);
    const float squeal = car->audio().brake->volume;
    if (c.squeals) {
      EXPECT_GT(squeal, 0);
      EXPECT_FLOAT_EQ(squeal, car->audio().brakeSquealVolume(*car));
    } else {
      EXPECT_EQ(squeal, 0);
    }
  }
}

}  // namespace
