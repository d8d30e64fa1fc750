#include "menu/Turntable.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace game {

// Real time, so the stage keeps turning whatever the time scale was left at.
void Turntable::update() { transform().rotate(engine::Vec3::up(), degreesPerSecond * engine::Time::unscaledDeltaTime()); }

}  // namespace game
