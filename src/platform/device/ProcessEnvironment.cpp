/*
 * Remembers the value each variable had before its first override, then builds a child's
 * environment from environ by dropping the overridden names and adding back the remembered values.
 */
#include "platform/device/ProcessEnvironment.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

extern char** environ;

namespace engine {

namespace {

struct Override {
  std::string name;
  // Holds nothing when the variable was not set, which differs from being set to an empty string.
  std::optional<std::string> playersValue;
};

std::vector<Override>& overrides() {
  static std::vector<Override> list;
  return list;
}

}  // namespace

void overrideEnvironmentForThisProcess(const std::string& name, const std::string& value) {
  auto& list = overrides();
  // A second override of the same name must not take the first one for the player's value.
  if (std::none_of(list.begin(), list.end(), [&](const Override& o) { return o.name == name; })) {
    const char* own = std::getenv(name.c_str());
    list.push_back({name, own ? std::optional<std::string>(own) : std::nullopt});
  }
  setenv(name.c_str(), value.c_str(), 1);
}

ChildEnvironment::ChildEnvironment() {
  const auto& list = overrides();
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    if (std::none_of(list.begin(), list.end(), [&](const Override& o) { return o.name == name; }))
      entries_.emplace_back(text);
  }
  for (const Override& o : list)
    if (o.playersValue) entries_.push_back(o.name + "=" + *o.playersValue);
  // Pointers are taken only once entries_ is complete, since a growing vector moves its strings
  // and would leave earlier pointers dangling.
  for (std::string& entry : entries_) pointers_.push_back(entry.data());
  pointers_.push_back(nullptr);
}

}  // namespace engine
