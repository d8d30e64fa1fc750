/*
 * Compares this step's overlaps with the last step's, so that an ongoing contact is reported just
 * once. update() turns the colliders into world-space boxes, tests each trigger against the others
 * and subtracts the earlier pairs from the sorted result. The new pairs then replace inside_, the
 * one piece of state that lasts between calls. forget() takes a collider's pairs out of it, after
 * which an overlap with that id counts as new again.
 */
#include "platform/physics/TriggerContacts.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/physics/Collider.h"

namespace engine {

namespace {
struct Volume {
  const Collider* collider;
  std::uint64_t id;
  const Rigidbody* body;
  OrientedBox box;
  Vec3 reach;  // half size of its world-axis bounds
};

Volume volumeOf(const Collider& c, std::uint64_t id) {
  OrientedBox box = c.worldBox();
  return {&c, id, c.attachedRigidbody(), box, box.aabbHalfExtents()};
}

// The comparison is strict: with reaches of 1 and 1, centres exactly 2 apart do not meet.
bool boundsMeet(const Volume& a, const Volume& b) {
  Vec3 d = a.box.center - b.box.center;
  return std::fabs(d.x) < a.reach.x + b.reach.x && std::fabs(d.y) < a.reach.y + b.reach.y &&
         std::fabs(d.z) < a.reach.z + b.reach.z;
}
}  // namespace

std::vector<TriggerContacts::Entry> TriggerContacts::update(const std::vector<Collider*>& colliders) {
  // Static geometry only matters to triggers that move with a body.
  bool movingTrigger = false;
  for (const Collider* c : colliders) movingTrigger |= c->isTrigger && c->attachedRigidbody();

  std::vector<Volume> volumes;
  for (const Collider* c : colliders) {
    if (c->isTrigger || c->attachedRigidbody() || movingTrigger) volumes.push_back(volumeOf(*c, c->id_));
  }

  std::vector<std::pair<std::uint64_t, std::uint64_t>> now;
  for (const Volume& t : volumes) {
    if (!t.collider->isTrigger) continue;
    for (const Volume& o : volumes) {
      // Two overlapping triggers give two pairs, (a, b) and (b, a), because each takes its turn as
      // t.
      if (o.id == t.id || (!t.body && !o.body) || (t.body && t.body == o.body)) continue;
      if (boundsMeet(t, o) && t.box.overlaps(o.box)) now.emplace_back(t.id, o.id);
    }
  }
  // set_difference needs both lists in the same order. inside_ has it already, being an earlier
  // sorted list from which forget() can only remove pairs.
  std::sort(now.begin(), now.end());

  std::vector<std::pair<std::uint64_t, std::uint64_t>> fresh;
  std::set_difference(now.begin(), now.end(), inside_.begin(), inside_.end(), std::back_inserter(fresh));
  inside_ = std::move(now);

  std::vector<Entry> entries;
  entries.reserve(fresh.size());
  for (auto [trigger, other] : fresh) entries.push_back({trigger, other});
  return entries;
}

void TriggerContacts::forget(std::uint64_t colliderId) {
  std::erase_if(inside_, [colliderId](const auto& p) { return p.first == colliderId || p.second == colliderId; });
}

}  // namespace engine
