/*
 * Drives the on-screen buttons from the keyboard and gamepad and checks what each key does to
 * them. The fixture builds bare button objects, hands them to a DrivingKeys component and counts
 * the clicks that reach pause and resume. Each key event is queued and then given one frame to
 * take effect, after which a test reads the held state, a click count or the camera mode.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/vehicle/DriveCamera.h"
#include "scenes/DrivingKeys.h"
#include "support/EngineFixture.h"

namespace {

using engine::Button;
using engine::GameObject;

class DrivingKeysTest : public testing_support::EngineTest {
 protected:
  DrivingKeysTest() {
    keys = &object("DrivingKeys").addComponent<game::DrivingKeys>();
    keys->gasPedal = control("gasPedal");
    keys->brakePedal = control("brakePedal");
    keys->steerLeft = control("steerLeft");
    keys->steerRight = control("steerRight");
    keys->nitroButton = control("nitroButton");
    keys->pauseButton = control("pauseButton");
    keys->resumeButton = control("ResumeButton");
    keys->pausePanel = object("levelPausePanel");
    keys->pausePanel->setActive(false);
    engine::Button& pause = *keys->pauseButton->getComponent<Button>();
    // Showing the panel here matters as much as the count: it is what makes the next pause key
    // resume instead.
    pause.onClick.push_back([this] { ++pauses; keys->pausePanel->setActive(true); });
    keys->resumeButton->setActive(false);
    keys->resumeButton->getComponent<Button>()->onClick.push_back([this] { ++resumes; });
    frames(1);
  }
  GameObject& control(const char* name) {
    GameObject& o = object(name);
    o.addComponent<Button>();
    return o;
  }
  // An unknown name reads as not held, so only a true result proves that the name matched a
  // control.
  bool held(const char* name) {
    for (auto* c : {&keys->gasPedal, &keys->brakePedal, &keys->steerLeft, &keys->steerRight, &keys->nitroButton}) {
      if ((*c)->name == name) return (*c)->getComponent<Button>()->pressed();
    }
    return false;
  }
  void key(const std::string& k, bool down) {
    input().queueKey(k, down);
    frames(1);
  }

  game::DrivingKeys* keys = nullptr;
  int pauses = 0, resumes = 0;
};

TEST_F(DrivingKeysTest, KeysAndPadHoldTheOnScreenControls) {
  struct Case {
    const char* key;
    const char* control;
  };
  for (auto c : {Case{"Up", "gasPedal"}, Case{"W", "gasPedal"}, Case{"PadRightTrigger", "gasPedal"},
                 Case{"Down", "brakePedal"}, Case{"S", "brakePedal"}, Case{"Space", "brakePedal"},
                 Case{"PadLeftTrigger", "brakePedal"}, Case{"Left", "steerLeft"}, Case{"A", "steerLeft"},
                 Case{"PadStickLeft", "steerLeft"}, Case{"Right", "steerRight"}, Case{"D", "steerRight"},
                 Case{"PadStickRight", "steerRight"}, Case{"N", "nitroButton"}, Case{"PadX", "nitroButton"}}) {
    key(c.key, true);
    EXPECT_TRUE(held(c.control)) << c.key;
    key(c.key, false);
    EXPECT_FALSE(held(c.control)) << c.key;
  }
}

TEST_F(DrivingKeysTest, APedalStaysHeldWhileEitherOfItsKeysIsDown) {
  key("Up", true);
  key("W", true);
  key("Up", false);
  EXPECT_TRUE(held("gasPedal"));
  key("W", false);
  EXPECT_FALSE(held("gasPedal"));
}

TEST_F(DrivingKeysTest, PauseKeysPressThePauseButtonAndAgainResumes) {
  key("Escape", true);
  EXPECT_EQ(pauses, 1);
  keys->resumeButton->setActive(true);
  key("Escape", true);
  EXPECT_EQ(resumes, 1) << "with the pause panel up, Escape resumes";
  keys->pausePanel->setActive(false);
  // P takes pauses from 1 to 2 and its click shows the panel again, so PadStart finds the panel up
  // and must not add a third pause.
  for (const char* k : {"P", "PadStart"}) key(k, true);
  EXPECT_EQ(pauses, 2);
}

TEST_F(DrivingKeysTest, CameraKeyCyclesTheView) {
  auto& camera = object("camera").addComponent<engine::DriveCamera>();
  frames(1);
  // Starting from 5 makes the expected step a wrap back to 0 instead of a plain increment.
  camera.cameraMode = 5;
  key("C", true);
  EXPECT_EQ(camera.cameraMode, 0);
}

}  // namespace
