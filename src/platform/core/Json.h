#pragma once
// The JSON the tools print: keys keep their insertion order, and numbers are
// single-precision floats printed in shortest round-trip form, so a value read
// back is bit-identical.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t,
                                  float>;

}  // namespace engine
