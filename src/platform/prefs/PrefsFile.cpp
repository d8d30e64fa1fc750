#include "platform/prefs/PrefsFile.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/files/AtomicWrite.h"
#include "platform/files/FieldReader.h"
#include "platform/files/JsonText.h"
#include "platform/files/RegularFile.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr const char* kTypeNames[] = {"int", "float", "string"};  // in PrefType order

static_assert(sizeof(int) == 4, "preference ints are 32-bit signed");

PrefType typeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

// Appends a JSON string literal. Keys and values are UTF-8 (the store refuses anything
// else), so only quotes, backslashes and control characters need escaping.
void appendQuoted(std::string& out, std::string_view text) {
  if (!isValidUtf8(text)) {
    out += json(std::string(text)).dump(-1, ' ', false, json::error_handler_t::replace);
    return;
  }
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          constexpr char kHex[] = "0123456789abcdef";
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

// The decimal a player would write (0.1, not 0.100000001490116) whenever it reads back as
// the same float; otherwise the float's exact value as a double, which always does. The
// reader parses numbers as doubles, which is why the short form needs checking.
void appendFloat(std::string& out, float value) {
  char text[32];
  auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = 0.0;
  std::from_chars(text, written.ptr, shortest);
  if (std::bit_cast<std::uint32_t>(static_cast<float>(shortest)) != std::bit_cast<std::uint32_t>(value)) {
    written = std::to_chars(text, text + sizeof text, static_cast<double>(value));
  }
  const std::string_view number(text, static_cast<std::size_t>(written.ptr - text));
  out += number;
  // "-0" or "3" would read back as an integer; -0.0 would even lose its sign.
  if (number.find_first_of(".e") == std::string_view::npos) out += ".0";
}

void appendValue(std::string& out, const PrefValue& value) {
  switch (typeOf(value)) {
    case PrefType::Int: {
      char text[16];
      const auto written = std::to_chars(text, text + sizeof text, std::get<int>(value));
      out.append(text, written.ptr);
      return;
    }
    case PrefType::Float: appendFloat(out, std::get<float>(value)); return;
    case PrefType::String: appendQuoted(out, std::get<std::string>(value)); return;
  }
}

// Reads one entry's value; a bad one throws FileError naming its field.
PrefValue readValue(const FieldReader& entry) {
  const FieldReader type = entry.field("type");
  const FieldReader value = entry.field("value");
  switch (static_cast<PrefType>(type.choice(kTypeNames))) {
    case PrefType::Int:
      return static_cast<int>(value.integer(std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    case PrefType::Float: {
      // The shortest text for FLT_MAX reads back as a double just above it, which still
      // rounds to FLT_MAX; only numbers from halfway to the next power of two overflow.
      constexpr double kFloatOverflow = 0x1.ffffffp127;
      constexpr double kFloatMax = std::numeric_limits<float>::max();
      if (!value.value().is_number()) value.expected("a float");
      const double number = value.number();
      if (!(std::fabs(number) < kFloatOverflow)) value.expected("a float (within float range)");
      return static_cast<float>(std::clamp(number, -kFloatMax, kFloatMax));
    }
    case PrefType::String: return value.text();
  }
  return 0;
}

}  // namespace

ParsedPrefs parsePrefs(std::string_view text, const std::string& source) {
  ParsedPrefs parsed;
  const JsonText doc = parseJson(text);
  if (!doc.ok()) {
    parsed.problem = FieldReader::message(source, "", doc.problem);
    return parsed;
  }
  try {
    const FieldReader top(doc.value, source);
    top.object();
    const FieldReader format = top.field("format");
    if (!format.value().is_number_integer()) format.expected("a version number");
    // A version past what an int holds is simply "newer"; below 1 there is none.
    const json& version = format.value();
    const bool positive = version.is_number_unsigned() ? version.get<std::uint64_t>() >= 1 : version.get<std::int64_t>() >= 1;
    if (!positive) format.expected("a version from 1");
    parsed.format = static_cast<int>(version.is_number_unsigned() ? std::min<std::uint64_t>(version.get<std::uint64_t>(), INT32_MAX)
                                                                  : version.get<std::int64_t>());
    if (parsed.format > kPrefsFormatVersion) return parsed;
    top.field("prefs").forEachEntry([&](const std::string& key, const FieldReader& entry) {
      try {
        PrefValue value = readValue(entry);
        parsed.entries.push_back({key, typeOf(value), std::move(value)});
      } catch (const FileError& error) {
        parsed.badEntries.push_back(error.what());
      }
    });
  } catch (const FileError& error) {
    parsed.problem = error.what();
    parsed.entries.clear();
  }
  return parsed;
}

// One preference a line, so the file reads like a table and diffs line by line.
std::string serializePrefs(const std::vector<PrefEntry>& entries) {
  std::string out;
  out.reserve(64 + entries.size() * 64);
  out += "{\n  \"format\": ";
  out += std::to_string(kPrefsFormatVersion);
  out += ",\n  \"prefs\": {";
  const char* separator = "\n";
  for (const PrefEntry& entry : entries) {
    out += separator;
    out += "    ";
    appendQuoted(out, entry.key);
    out += ": {\"type\": \"";
    out += kTypeNames[entry.value.index()];
    out += "\", \"value\": ";
    appendValue(out, entry.value);
    out += '}';
    separator = ",\n";
  }
  out += entries.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

std::optional<std::string> writePrefsFile(const fs::path& file, const std::vector<PrefEntry>& entries,
                                          Durability durability) {
  const std::string text = serializePrefs(entries);
  if (text.size() > kMaxPrefsFileBytes) {
    return "the preferences would take " + describeSize(text.size()) + ", more than the " +
           describeSize(kMaxPrefsFileBytes) + " a preferences file may hold";
  }
  return writeFileAtomically(file, text, durability);
}

}  // namespace engine
