/*
 * Builds cars from one table of looks and handling. Both the showroom and the driven car get their
 * body from addBody and their axle spacing from wheelBase, so the two agree; they differ in where
 * the ground lies in the car's frame. The showroom puts it at zero and adds its own wheels, while
 * carDesign puts it one wheel radius below the origin and hands over a function that adds the body
 * later.
 */
#include "vehicle/CarModels.h"

#include "platform/core/Engine.h"
#include "platform/physics/MeshRenderer.h"

namespace game {

namespace {
using engine::Color;
using engine::MeshShape;
using engine::Vec3;

// One primitive of a car: `position` is its centre in the car's frame and `size` its full extents.
struct Part {
  const char* name;
  MeshShape shape;
  Vec3 position, size;
  Color color;
};

// Heights stack up from the ground: rideHeight to the body's underside, then bodyHeight, then
// cabinHeight. A negative cabinOffset moves the cabin towards the tail.
struct CarLook {
  Color paint, trim;
  float width, length, bodyHeight, rideHeight, cabinHeight, cabinLength, cabinOffset, wheelSize;
  bool spoiler;
};

// How a car drives; the figures the look does not already give.
struct Handling {
  float mass, engineForce, brakeForce, downforce, antiRoll;
  engine::RaycastCar::Suspension suspension;
  bool nitro;
};

struct CarModel {
  CarLook look;
  Handling handling;
};

constexpr float kWheelWidth = 0.32f;

// The hatch is the all-rounder. The coupe sits low on short stiff springs and
// sticky tyres, its spoiler pressing it down, and is the one with nitro. The truck
// is heavy, floats on long soft springs and slides on knobbly tyres; its engine
// is bigger but pulls a little less per tonne.
const CarModel kModels[3] = {
    {{Color::rgb(222, 44, 44), Color::rgb(30, 30, 36), 1.8f, 3.9f, 0.55f, 0.30f, 0.50f, 2.0f, -0.15f, 0.68f, false},
     {800, 3300, 9000, 1.2f, 9000, {0.30f, 0.22f, 32, 2.6f, 3.6f, 30000, 1.9f, 0.08f}, false}},
    {{Color::rgb(40, 110, 230), Color::rgb(235, 235, 240), 1.9f, 4.3f, 0.45f, 0.22f, 0.40f, 1.7f, -0.35f, 0.66f, true},
     {760, 3300, 9500, 2.0f, 11000, {0.26f, 0.16f, 42, 3.0f, 4.2f, 30000, 2.2f, 0.06f}, true}},
    {{Color::rgb(250, 196, 20), Color::rgb(40, 40, 44), 2.0f, 4.0f, 0.50f, 0.50f, 0.42f, 1.8f, -0.10f, 1.05f, false},
     {1250, 4900, 13500, 1.0f, 15000, {0.42f, 0.32f, 24, 2.0f, 2.8f, 45000, 1.7f, 0.04f}, false}},
};

// An index outside 0..2 falls back to the first car. The bound is written out, so it has to change
// with the table's size.
const CarModel& modelOf(int index) { return kModels[index < 0 || index > 2 ? 0 : index]; }

void addPart(engine::GameObject& car, const Part& part) {
  engine::GameObject& object = car.engine().createObject(part.name, &car);
  object.transform().setLocalPosition(part.position);
  auto& mesh = object.addComponent<engine::MeshRenderer>();
  mesh.shape = part.shape;
  mesh.size = part.size;
  mesh.color = part.color;
}

// Everything but the wheels, with the ground at height `groundY` in the car's frame.
void addBody(engine::GameObject& car, const CarLook& look, float groundY) {
  // Box centres, hence the halves. For the first car with the ground at 0, bodyY is 0.30 + 0.275 =
  // 0.575 and roofY, the cabin's centre, is 0.30 + 0.55 + 0.25 = 1.10.
  const float bodyY = groundY + look.rideHeight + look.bodyHeight / 2;
  const float roofY = groundY + look.rideHeight + look.bodyHeight + look.cabinHeight / 2;
  const float bumperY = groundY + look.rideHeight + 0.1f;
  const Color glass = Color::rgb(24, 40, 64);
  addPart(car, {"Body", MeshShape::Box, {0, bodyY, 0}, {look.width, look.bodyHeight, look.length}, look.paint});
  addPart(car, {"Cabin", MeshShape::Box, {0, roofY, look.cabinOffset},
                {look.width * 0.82f, look.cabinHeight, look.cabinLength}, glass});
  // Centred on the cabin's top face, so half its thickness sinks into the cabin; slightly wider
  // than the cabin, it overhangs the sides.
  addPart(car, {"Roof", MeshShape::Box, {0, roofY + look.cabinHeight / 2, look.cabinOffset},
                {look.width * 0.84f, 0.06f, look.cabinLength * 0.9f}, look.paint});
  addPart(car, {"Bumper", MeshShape::Box, {0, bumperY, look.length / 2}, {look.width * 1.02f, 0.2f, 0.15f}, look.trim});
  // The front face ends 0.03 ahead of the body's, which keeps the two surfaces from coinciding.
  addPart(car, {"Headlights", MeshShape::Box, {0, bodyY + 0.08f, look.length / 2 + 0.01f},
                {look.width * 0.8f, 0.12f, 0.04f}, Color::rgb(255, 250, 210)});
  if (look.spoiler) {
    addPart(car, {"Spoiler", MeshShape::Box, {0, bodyY + look.bodyHeight / 2 + 0.3f, -look.length / 2 + 0.2f},
                  {look.width * 0.9f, 0.07f, 0.35f}, look.trim});
  }
}

float wheelBase(const CarLook& look) { return look.length * 0.64f; }
}  // namespace

engine::GameObject& buildShowroomCar(engine::GameObject& parent, const std::string& name, int index) {
  const CarLook& look = modelOf(index).look;
  engine::GameObject& car = parent.engine().createObject(name, &parent);
  addBody(car, look, 0);
  const float wheelX = look.width / 2, wheelZ = wheelBase(look) / 2, wheelY = look.wheelSize / 2;
  const char* wheelNames[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
  for (int i = 0; i < 4; ++i) {
    // Even indices are on the left and the first two at the front, matching the order of
    // wheelNames: 2 gives -x, -z, the rear left.
    float x = i % 2 == 0 ? -wheelX : wheelX, z = i < 2 ? wheelZ : -wheelZ;
    addPart(car, {wheelNames[i], MeshShape::Cylinder, {x, wheelY, z}, {kWheelWidth, look.wheelSize, look.wheelSize},
                  Color::rgb(26, 26, 30)});
  }
  return car;
}

engine::CarDesign carDesign(int index, float accelerationStat, float topSpeedStat) {
  const CarModel& model = modelOf(index);
  const CarLook& look = model.look;
  const Handling& handling = model.handling;
  engine::CarDesign design;
  // Uses the index as given, so 7 is named "Car7" though it has the first car's figures.
  design.name = "Car" + std::to_string(index);
  design.paint = look.paint;
  design.wheelRadius = look.wheelSize / 2;
  design.wheelWidth = kWheelWidth;
  design.track = look.width;
  design.wheelBase = wheelBase(look);
  const float roof = look.rideHeight + look.bodyHeight + look.cabinHeight;
  // The height runs from a clearance above the wheel centres up to the cabin's top. For the first
  // car that is 1.35 - 0.34 = 1.01, less the clearance. wheelRadius must be set before this line
  // and the next.
  design.bodySize = {look.width, roof - design.wheelRadius - engine::kCarBodyClearance, look.length};
  // Captures copies, so the function can run after this one returns. The first car's ground is at
  // -0.34, which puts its body's underside at -0.04.
  design.body = [look, groundY = -design.wheelRadius](engine::GameObject& root) { addBody(root, look, groundY); };
  design.mass = handling.mass;
  design.engineForce = handling.engineForce;
  design.brakeForce = handling.brakeForce;
  design.downforce = handling.downforce;
  design.antiRoll = handling.antiRoll;
  design.suspension = handling.suspension;
  design.nitro = handling.nitro;
  design.engineSources = 2;
  design.accelerationStat = accelerationStat;
  design.topSpeedStat = topSpeedStat;
  return design;
}

}  // namespace game
