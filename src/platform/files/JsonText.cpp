#include "platform/files/JsonText.h"

#include <exception>
#include <optional>

namespace engine {
namespace {

constexpr std::size_t kMaxProblemBytes = 200;

struct Position {
  std::size_t line = 1;
  std::size_t column = 1;
};

// Where the text first opens more than maxDepth arrays and objects, if it does.
// Brackets inside strings do not count.
std::optional<Position> tooDeepAt(std::string_view text, int maxDepth) {
  Position at{1, 0};
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (c == '\n') {
      ++at.line;
      at.column = 0;
    } else {
      ++at.column;
    }
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return at;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// nlohmann's messages start with a tag like "[json.exception.parse_error.101] ".
std::string withoutTag(const std::string& what) {
  const auto tagEnd = what.find("] ");
  return tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
}

}  // namespace

JsonText parseJson(std::string_view text, int maxDepth) {
  JsonText parsed;
  if (const auto at = tooDeepAt(text, maxDepth)) {
    parsed.problem = "nested more than " + std::to_string(maxDepth) + " levels deep at line " +
                     std::to_string(at->line) + ", column " + std::to_string(at->column);
    return parsed;
  }
  try {
    parsed.value = nlohmann::json::parse(text.begin(), text.end());
  } catch (const nlohmann::json::exception& error) {
    // Parse errors and number overflow ("number overflow parsing '1e400'") alike.
    // The message quotes the text where parsing stopped, which may be bad UTF-8.
    parsed.problem = "not valid JSON: " + shortened(printableUtf8(withoutTag(error.what())), kMaxProblemBytes);
    parsed.value = nullptr;
  } catch (const std::exception& error) {
    parsed.problem = std::string("cannot be read as JSON: ") + error.what();
    parsed.value = nullptr;
  }
  return parsed;
}

namespace {

// The length of the well-formed UTF-8 sequence at text[i], or 0 if there is none
// (sequences as the Unicode standard lists them: no overlong forms, no surrogates,
// nothing past U+10FFFF).
std::size_t sequenceAt(std::string_view text, std::size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (lead < 0x80) return 1;
  std::size_t continuation = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuation = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuation = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuation = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() - i - 1 < continuation) return 0;
  for (std::size_t k = 1; k <= continuation; ++k) {
    const auto byte = static_cast<unsigned char>(text[i + k]);
    if (byte < low || byte > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return continuation + 1;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceAt(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

std::string printableUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = sequenceAt(text, i);
    if (length > 0) {
      out.append(text.substr(i, length));
      i += length;
      continue;
    }
    constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(text[i++]);
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

std::string shortened(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  std::size_t cut = maxBytes > 3 ? maxBytes - 3 : 0;
  // Back up to the start of a UTF-8 sequence.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "...";
}

}  // namespace engine
