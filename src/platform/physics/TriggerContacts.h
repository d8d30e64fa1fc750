#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class Collider;

// Which colliders are inside which triggers, step by step. A pair counts when at
// least one side moves with a body and they are not parts of the same body; a
// trigger hears about a collider once when it starts overlapping and again only
// after it has left.
class TriggerContacts {
 public:
  struct Entry {
    std::uint64_t trigger;
    std::uint64_t other;
  };

  // Tests every trigger against every other collider and returns the new pairs.
  std::vector<Entry> update(const std::vector<Collider*>& colliders);
  void forget(std::uint64_t colliderId);
  void clear() { inside_.clear(); }

 private:
  std::vector<std::pair<std::uint64_t, std::uint64_t>> inside_;  // sorted
};

}  // namespace engine
