// The car driving over a course of about a hundred pieces: how long one second
// of simulation takes (physics steps plus the car's own logic), and one 60 Hz
// frame of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/vehicle/CarBuilder.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleInput.h"

namespace {

using namespace engine;

// A 2 km run of road slabs with kerbs, ramps every 200 m and checkpoint triggers.
struct Course {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  VehicleController* car = nullptr;

  Course() {
    PhysicsWorld::install(*engine);
    GameObject& root = engine->createObject("Course1");
    int pieces = 0;
    auto piece = [&](Vec3 at, Vec3 size, MeshShape shape, bool trigger = false) {
      GameObject& o = engine->createObject("Piece" + std::to_string(pieces++), &root);
      o.transform().setPosition(at);
      auto& c = o.addComponent<MeshCollider>();
      c.shape = shape;
      c.size = size;
      c.isTrigger = trigger;
    };
    for (int i = 0; i < 40; ++i) {
      const float z = i * 50.0f;
      piece({0, -0.5f, z}, {16, 1, 50}, MeshShape::Box);
      if (i % 2 == 0) {
        piece({-8.5f, 0.5f, z}, {1, 1, 50}, MeshShape::Box);
        piece({8.5f, 0.5f, z}, {1, 1, 50}, MeshShape::Box);
      }
      if (i % 4 == 2) piece({0, 0.6f, z}, {8, 1.2f, 8}, MeshShape::Wedge);
      if (i % 4 == 0) piece({0, 2, z + 10}, {16, 4, 1}, MeshShape::Box, true);
    }
    benchmark::DoNotOptimize(pieces);
    GameObject& o = buildCar(*engine, CarDesign{}, {0, 0.36f, -20});
    car = o.getComponent<VehicleController>();
  }

  // A driver keeping to the middle of the road at full throttle.
  void drive(double frameSeconds) {
    const float x = car->transform().position().x;
    const float heading = car->transform().forward().x;
    VehicleInput::gas = 1.0f;
    VehicleInput::steer = std::clamp(-0.15f * x - 2.0f * heading, -1.0f, 1.0f);
    engine->frame(frameSeconds);
  }
};

void BM_CarOnCourseSimulatedSecond(benchmark::State& state) {
  double total = 0;
  int seconds = 0;
  for (auto _ : state) {
    Course course;
    for (int i = 0; i < 60; ++i) course.drive(1.0 / 60);  // settle and get going
    const auto start = std::chrono::steady_clock::now();
    constexpr int kSeconds = 10;
    for (int i = 0; i < kSeconds * 50; ++i) course.drive(0.02);
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    total += elapsed;
    seconds += kSeconds;
    benchmark::DoNotOptimize(course.car->speed());
  }
  state.counters["ms_per_simulated_s"] = total * 1000 / seconds;
}
BENCHMARK(BM_CarOnCourseSimulatedSecond)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_CarOnCourseFrame(benchmark::State& state) {
  Course course;
  for (int i = 0; i < 60; ++i) course.drive(1.0 / 60);
  int frames = 0;
  for (auto _ : state) {
    course.drive(1.0 / 60);
    // Back to the start before the road runs out, without timing the teleport.
    if (++frames % 3000 == 0) {
      state.PauseTiming();
      course.car->transform().setPosition({0, 0.36f, -20});
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_CarOnCourseFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
