#include "platform/prefs/PrefsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

namespace engine {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

static_assert(sizeof(int) == 4, "preference ints are 32-bit signed");

const char* typeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

PrefType typeOf(const PrefValue& value) { return static_cast<PrefType>(value.index()); }

std::string dumped(const json& value) {
  return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// A value quoted in an error message, cut short so a huge blob cannot flood the log.
std::string shown(const json& value) {
  std::string text = dumped(value);
  if (text.size() > 40) text = text.substr(0, 37) + "...";
  return text;
}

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

// Reads one entry's value, or says why it cannot, naming the field.
std::optional<PrefValue> readValue(const std::string& type, const json& value, const std::string& field,
                                   std::string& problem) {
  if (type == "int") {
    if (value.is_number_integer()) {
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= std::numeric_limits<int>::max()
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (fits) return PrefValue(value.get<int>());
      problem = field + ": expected an int from -2147483648 to 2147483647, got " + shown(value);
      return std::nullopt;
    }
    problem = field + ": expected an int, got " + shown(value);
    return std::nullopt;
  }
  if (type == "float") {
    if (value.is_number()) {
      // The shortest text for FLT_MAX reads back as a double just above it, which still
      // rounds to FLT_MAX; only numbers from halfway to the next power of two overflow.
      constexpr double kFloatOverflow = 0x1.ffffffp127;
      constexpr double kFloatMax = std::numeric_limits<float>::max();
      const double number = value.get<double>();
      if (std::fabs(number) < kFloatOverflow) return PrefValue(static_cast<float>(std::clamp(number, -kFloatMax, kFloatMax)));
      problem = field + ": expected a float, got " + shown(value) + " (out of float range)";
      return std::nullopt;
    }
    problem = field + ": expected a float, got " + shown(value);
    return std::nullopt;
  }
  if (value.is_string()) return PrefValue(value.get<std::string>());
  problem = field + ": expected a string, got " + shown(value);
  return std::nullopt;
}

void readEntries(const json& prefs, ParsedPrefs& parsed) {
  for (const auto& [key, entry] : prefs.items()) {
    const std::string field = "prefs[" + dumped(json(key)) + "]";
    if (!entry.is_object()) {
      parsed.problem = field + ": expected an object with a type and a value, got " + shown(entry);
      return;
    }
    const auto type = entry.find("type");
    if (type == entry.end() || !type->is_string() ||
        (*type != "int" && *type != "float" && *type != "string")) {
      parsed.problem = field + ".type: expected \"int\", \"float\" or \"string\", got " +
                       (type == entry.end() ? std::string("nothing") : shown(*type));
      return;
    }
    const auto value = entry.find("value");
    if (value == entry.end()) {
      parsed.problem = field + ".value: missing";
      return;
    }
    auto read = readValue(type->get<std::string>(), *value, field + ".value", parsed.problem);
    if (!read) return;
    parsed.entries.push_back({key, typeOf(*read), std::move(*read)});
  }
}

std::string failure(const std::string& step, const fs::path& path) {
  return step + " " + path.string() + ": " + std::generic_category().message(errno);
}

std::optional<std::string> writeAll(int fd, std::string_view text, const fs::path& path) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return failure("write", path);
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return std::nullopt;
}

// Puts the temporary file in place of the old one in a single step. Swapping the two
// and then deleting the old one under the temporary name is as atomic as renaming over
// it, and on ext4 it skips the writeback a rename over an existing file forces (more than
// 100 µs a save). Without an old regular file, or where swapping is unsupported, a plain
// rename does it.
std::optional<std::string> replaceWith(const fs::path& file, const fs::path& temp) {
  struct stat old {};
  if (::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode) &&
      ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temp.c_str());
    return std::nullopt;
  }
  if (::rename(temp.c_str(), file.c_str()) != 0) return failure("rename to " + file.string() + " from", temp);
  return std::nullopt;
}

// Makes the rename itself durable; without it a power cut can bring back the old file.
std::optional<std::string> fsyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return failure("open folder", folder);
  std::optional<std::string> error;
  if (::fsync(fd) != 0 && errno != EINVAL) error = failure("fsync folder", folder);
  ::close(fd);
  return error;
}

}  // namespace

ParsedPrefs parsePrefs(std::string_view text) {
  ParsedPrefs parsed;
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& error) {
    // Drop the "[json.exception.parse_error.101] " tag; the rest says where and what.
    const std::string what = error.what();
    const auto tagEnd = what.find("] ");
    parsed.problem = tagEnd == std::string::npos ? what : what.substr(tagEnd + 2);
    return parsed;
  }
  if (!doc.is_object()) {
    parsed.problem = "expected a JSON object at the top, got " + shown(doc);
    return parsed;
  }
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_number_integer()) {
    parsed.problem = "format: expected a version number, got " +
                     (format == doc.end() ? std::string("nothing") : shown(*format));
    return parsed;
  }
  const std::int64_t version =
      format->is_number_unsigned()
          ? static_cast<std::int64_t>(std::min<std::uint64_t>(format->get<std::uint64_t>(), INT32_MAX))
          : format->get<std::int64_t>();
  if (version < 1) {
    parsed.problem = "format: expected a version from 1, got " + shown(*format);
    return parsed;
  }
  parsed.format = static_cast<int>(std::min<std::int64_t>(version, INT32_MAX));
  if (parsed.format > kPrefsFormatVersion) return parsed;
  const auto prefs = doc.find("prefs");
  if (prefs == doc.end() || !prefs->is_object()) {
    parsed.problem = "prefs: expected an object, got " +
                     (prefs == doc.end() ? std::string("nothing") : shown(*prefs));
    return parsed;
  }
  readEntries(*prefs, parsed);
  if (!parsed.problem.empty()) parsed.entries.clear();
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
    out += typeName(typeOf(entry.value));
    out += "\", \"value\": ";
    appendValue(out, entry.value);
    out += '}';
    separator = ",\n";
  }
  out += entries.empty() ? "}\n}\n" : "\n  }\n}\n";
  return out;
}

fs::path tempPathFor(const fs::path& file) {
  fs::path temp = file;
  temp += ".tmp";
  return temp;
}

std::optional<std::string> writePrefsFile(const fs::path& file, const std::vector<PrefEntry>& entries,
                                          Durability durability) {
  const std::string text = serializePrefs(entries);
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  std::error_code folderError;
  fs::create_directories(folder, folderError);
  if (folderError) return "create folder " + folder.string() + ": " + folderError.message();

  const fs::path temp = tempPathFor(file);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return failure("create", temp);
  std::optional<std::string> error = writeAll(fd, text, temp);
  if (!error && durability == Durability::Fsync && ::fsync(fd) != 0) error = failure("fsync", temp);
  if (::close(fd) != 0 && !error) error = failure("close", temp);
  if (!error) error = replaceWith(file, temp);
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  return durability == Durability::Fsync ? fsyncFolder(folder) : std::nullopt;
}

bool isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    // Well-formed sequences as the Unicode standard lists them: no overlong forms, no
    // surrogates, nothing past U+10FFFF.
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
      return false;
    }
    if (text.size() - i - 1 < continuation) return false;
    for (std::size_t k = 1; k <= continuation; ++k) {
      const auto byte = static_cast<unsigned char>(text[i + k]);
      if (byte < low || byte > high) return false;
      low = 0x80;
      high = 0xBF;
    }
    i += continuation + 1;
  }
  return true;
}

}  // namespace engine
