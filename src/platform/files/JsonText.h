#pragma once
// JSON text to a value without an exception escaping: syntax errors, bad UTF-8,
// numbers outside double range and nesting deeper than kMaxJsonDepth all come
// back as a problem. The depth limit is checked before the value is built, so no
// later walk over the value (copying, comparing, printing) can run out of stack.
#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Far more than any of the game's files needs (a course is four deep).
inline constexpr int kMaxJsonDepth = 64;

struct JsonText {
  nlohmann::json value;
  std::string problem;  // empty when the text parsed; otherwise "not valid JSON: parse error at line 3, ..."
  bool ok() const { return problem.empty(); }
};

JsonText parseJson(std::string_view text, int maxDepth = kMaxJsonDepth);

// JSON text must be UTF-8; invalid bytes could not be written back as they were.
bool isValidUtf8(std::string_view text);

// The text with every byte that is not part of a UTF-8 character written as \xNN,
// so a message quoting a damaged file is still text.
std::string printableUtf8(std::string_view text);

// At most maxBytes of the text, cut at a character boundary, "..." marking a cut:
// what a message may quote from a file.
std::string shortened(std::string_view text, std::size_t maxBytes);

}  // namespace engine
