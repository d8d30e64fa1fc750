#include "menu/ShowroomCars.h"

#include "platform/core/Engine.h"
#include "platform/physics/MeshRenderer.h"

namespace game {

namespace {
using engine::Color;
using engine::MeshShape;
using engine::Vec3;

struct Part {
  const char* name;
  MeshShape shape;
  Vec3 position, size;
  Color color;
};

struct CarLook {
  Color paint, trim;
  float width, length, bodyHeight, rideHeight, cabinHeight, cabinLength, cabinOffset, wheelSize;
  bool spoiler;
};

// Red hatch, blue coupe, yellow off-roader.
constexpr CarLook kLooks[3] = {
    {Color::rgb(222, 44, 44), Color::rgb(30, 30, 36), 1.8f, 3.9f, 0.55f, 0.30f, 0.50f, 2.0f, -0.15f, 0.68f, false},
    {Color::rgb(40, 110, 230), Color::rgb(235, 235, 240), 1.9f, 4.3f, 0.45f, 0.22f, 0.40f, 1.7f, -0.35f, 0.66f, true},
    {Color::rgb(250, 196, 20), Color::rgb(40, 40, 44), 2.0f, 4.0f, 0.65f, 0.62f, 0.60f, 1.8f, -0.10f, 1.05f, false},
};

void addPart(engine::GameObject& car, const Part& part) {
  engine::GameObject& object = car.engine().createObject(part.name, &car);
  object.transform().setLocalPosition(part.position);
  auto& mesh = object.addComponent<engine::MeshRenderer>();
  mesh.shape = part.shape;
  mesh.size = part.size;
  mesh.color = part.color;
}
}  // namespace

engine::GameObject& buildShowroomCar(engine::GameObject& parent, const std::string& name, int index) {
  const CarLook& look = kLooks[index < 0 || index > 2 ? 0 : index];
  engine::GameObject& car = parent.engine().createObject(name, &parent);
  const float bodyY = look.rideHeight + look.bodyHeight / 2;
  const float roofY = look.rideHeight + look.bodyHeight + look.cabinHeight / 2;
  const Color glass = Color::rgb(24, 40, 64);
  addPart(car, {"Body", MeshShape::Box, {0, bodyY, 0}, {look.width, look.bodyHeight, look.length}, look.paint});
  addPart(car, {"Cabin", MeshShape::Box, {0, roofY, look.cabinOffset},
                {look.width * 0.82f, look.cabinHeight, look.cabinLength}, glass});
  addPart(car, {"Roof", MeshShape::Box, {0, roofY + look.cabinHeight / 2, look.cabinOffset},
                {look.width * 0.84f, 0.06f, look.cabinLength * 0.9f}, look.paint});
  addPart(car, {"Bumper", MeshShape::Box, {0, look.rideHeight + 0.1f, look.length / 2},
                {look.width * 1.02f, 0.2f, 0.15f}, look.trim});
  addPart(car, {"Headlights", MeshShape::Box, {0, bodyY + 0.08f, look.length / 2 + 0.01f},
                {look.width * 0.8f, 0.12f, 0.04f}, Color::rgb(255, 250, 210)});
  if (look.spoiler) {
    addPart(car, {"Spoiler", MeshShape::Box, {0, look.rideHeight + look.bodyHeight + 0.3f, -look.length / 2 + 0.2f},
                  {look.width * 0.9f, 0.07f, 0.35f}, look.trim});
  }
  const float wheelX = look.width / 2, wheelZ = look.length * 0.32f, wheelY = look.wheelSize / 2;
  const char* wheelNames[4] = {"WheelFrontLeft", "WheelFrontRight", "WheelRearLeft", "WheelRearRight"};
  for (int i = 0; i < 4; ++i) {
    float x = i % 2 == 0 ? -wheelX : wheelX, z = i < 2 ? wheelZ : -wheelZ;
    addPart(car, {wheelNames[i], MeshShape::Cylinder, {x, wheelY, z}, {0.32f, look.wheelSize, look.wheelSize},
                  Color::rgb(26, 26, 30)});
  }
  return car;
}

}  // namespace game
