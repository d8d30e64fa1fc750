#pragma once
// A small driving scene with the game's vehicle hooks installed: the progress
// store, a flat road, the player car, gas and brake pedals, the dashboard with its
// restart control and speed label, the driving camera, a sound manager and a
// level controller that holds the score text and the cinematic rig (switched off,
// so that only the hooks act on the scene).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/soundManager.h"
#include "level/gameManager.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/CinematicCamera.h"
#include "platform/vehicle/DashboardDisplay.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/HudController.h"
#include "platform/vehicle/VehicleController.h"
#include "progress/dataController.h"
#include "support/EngineFixture.h"
#include "vehicle/VehicleHooks.h"

namespace vehicle_testing {

class VehicleHooksTest : public testing_support::EngineTest {
 protected:
  VehicleHooksTest() {
    game::installVehicleHooks();
    // The silent mixer moves the sources on, so one-shot sounds end and remove themselves.
    engine().addSystem(std::make_unique<engine::AudioSystem>(engine::AudioSystem::Options{}));
    engine::PhysicsWorld::install(engine());
    object("dataController").addComponent<game::dataController>();
    engine::GameObject& road = object("Road");
    road.transform().setPosition({0, -0.5f, 500});
    road.addComponent<engine::BoxCollider>().size = {80, 1, 1400};

    sounds = &object("soundManager").addComponent<game::soundManager>();

    engine::GameObject& levelObject = object("gameManager");
    level = &levelObject.addComponent<game::gameManager>();
    level->setEnabled(false);
    level->scoreText = &object("scoreText").addComponent<engine::Text>();
    engine::GameObject& cinematicParent = object("CinematicMount");
    rig = &object("CinematicCameraRig", &cinematicParent).addComponent<engine::CinematicCamera>();
    level->cutscene.resize(game::gameManager::kCutSceneObjects);
    level->cutscene[game::gameManager::kCinematicRig] = &rig->gameObject();

    carObject = &engine::buildCar(engine(), engine::CarDesign{}, {0, 0.36f, 0});
    car = carObject->getComponent<engine::VehicleController>();
    body = carObject->getComponent<engine::Rigidbody>();

    gas = &pedal("gasPedal");
    gas->isGas = true;
    brake = &pedal("brakePedal");
    brake->isBrake = true;

    engine::GameObject& dashboardObject = object("Dashboard");
    dashboard = &dashboardObject.addComponent<engine::DashboardDisplay>();
    dashboard->speedLabel = &object("SpeedText", &dashboardObject).addComponent<engine::Text>();
    restartBtn = &object("restartBtn", &dashboardObject);
    restartBtn->addComponent<engine::Button>();
    restartBtn->setActive(false);
    dashboard->restartBtn = restartBtn;

    camera = &object("DriveCamera").addComponent<engine::DriveCamera>();
    frames(1);
  }

  engine::HudController& pedal(const std::string& name) {
    engine::GameObject& o = object(name);
    o.addComponent<engine::Button>();
    auto& control = o.addComponent<engine::HudController>();
    control.cars = {carObject};
    return control;
  }
  void press(engine::HudController& control) { input().queuePress(control.gameObject()); }
  void release(engine::HudController& control) { input().queueRelease(control.gameObject()); }

  int storedScore() { return prefs().getInt(game::dataController::SCORE); }
  bool logged(const std::string& line) const { return engine_->log().contains(line); }

  game::soundManager* sounds = nullptr;
  game::gameManager* level = nullptr;
  engine::CinematicCamera* rig = nullptr;
  engine::GameObject* carObject = nullptr;
  engine::VehicleController* car = nullptr;
  engine::Rigidbody* body = nullptr;
  engine::HudController* gas = nullptr;
  engine::HudController* brake = nullptr;
  engine::DashboardDisplay* dashboard = nullptr;
  engine::GameObject* restartBtn = nullptr;
  engine::DriveCamera* camera = nullptr;
};

}  // namespace vehicle_testing
