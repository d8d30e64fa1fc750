/*
 * Reads typed values out of parsed JSON and turns a mismatch into a FileError that names the file
 * and the path to the value. A loader starts with a reader on the root and goes down with field,
 * element or forEachEntry, which make new readers with longer paths; the typed reads then check
 * the kind before they convert. Their failures pass through fail to message, which builds the
 * line. A reader holds a reference to the JSON, not a copy, so the parsed value must outlive every
 * reader made from it.
 */
#include "platform/files/FieldReader.h"

#include <charconv>

#include "platform/files/JsonText.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr std::size_t kMaxQuotedBytes = 40;

// Dumping the text as a JSON string adds the quotes and escapes line breaks, so the message stays
// on one line. Fifty ASCII characters are first cut to 37 plus "...". The replace handler is
// needed because dump throws on invalid UTF-8 by default.
std::string quotedText(std::string_view text) {
  return json(shortened(text, kMaxQuotedBytes)).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string numberText(const json& value) {
  // Unsigned is tested first because is_number_integer is true for unsigned values too, and one
  // above the int64 range would come out negative.
  if (value.is_number_unsigned()) return std::to_string(value.get<std::uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<std::int64_t>());
  char text[32];
  // to_chars gives the shortest digits that read back as the same double, so 0.1 shows as 0.1. It
  // writes no terminating zero, so the string is built up to the end pointer.
  const auto written = std::to_chars(text, text + sizeof text, value.get<double>());
  return std::string(text, written.ptr);
}

}  // namespace

FieldReader::FieldReader(const json& value, std::string file) : FieldReader(value, std::move(file), {}) {}

FieldReader::FieldReader(const json& value, std::string file, std::string path)
    : value_(value), file_(std::move(file)), path_(std::move(path)) {}

std::string FieldReader::describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null: return "null";
    case json::value_t::boolean: return value.get<bool>() ? "true" : "false";
    case json::value_t::string: return quotedText(value.get_ref<const std::string&>());
    case json::value_t::array: return "a list of " + std::to_string(value.size());
    case json::value_t::object: return "an object";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return numberText(value);
    default: return "something else";
  }
}

std::string FieldReader::message(std::string_view file, std::string_view path, std::string_view problem) {
  std::string line;
  for (std::string_view part : {file, path}) {
    if (part.empty()) continue;
    line += part;
    line += ": ";
  }
  line += problem;
  return line;
}

void FieldReader::fail(std::string_view problem) const { throw FileError(message(file_, path_, problem)); }

void FieldReader::expected(std::string_view what) const {
  fail("expected " + std::string(what) + ", got " + describe(value_));
}

FieldReader FieldReader::field(std::string_view key) const {
  object();
  const std::string path = path_.empty() ? std::string(key) : path_ + "." + std::string(key);
  const auto it = value_.find(key);
  // The longer path is used here so that the error names the absent member; fail would name only
  // the object around it.
  if (it == value_.end()) throw FileError(message(file_, path, "missing"));
  return FieldReader(*it, file_, path);
}

bool FieldReader::has(std::string_view key) const { return value_.is_object() && value_.contains(key); }

FieldReader FieldReader::element(std::size_t index) const {
  // For a value that is not a list, or an index past its end, at throws nlohmann's own exception
  // and not a FileError, so call list first and stay below the size it returns.
  return FieldReader(value_.at(index), file_, path_ + "[" + std::to_string(index) + "]");
}

void FieldReader::forEachEntry(const std::function<void(const std::string&, const FieldReader&)>& visit) const {
  object();
  for (const auto& [key, entry] : value_.items()) visit(key, FieldReader(entry, file_, path_ + "[" + quotedText(key) + "]"));
}

void FieldReader::object() const {
  if (!value_.is_object()) expected("an object");
}

std::size_t FieldReader::list(std::size_t minimum) const {
  if (!value_.is_array()) expected("a list");
  if (value_.size() < minimum) {
    fail("expected at least " + std::to_string(minimum) + (minimum == 1 ? " entry" : " entries") + ", got " +
         std::to_string(value_.size()));
  }
  return value_.size();
}

std::string FieldReader::text() const {
  if (!value_.is_string()) expected("a string");
  return value_.get<std::string>();
}

bool FieldReader::flag() const {
  if (!value_.is_boolean()) expected("true or false");
  return value_.get<bool>();
}

double FieldReader::number() const {
  if (!value_.is_number()) expected("a number");
  return value_.get<double>();
}

std::int64_t FieldReader::integer(std::int64_t low, std::int64_t high) const {
  const std::string range = "an int from " + std::to_string(low) + " to " + std::to_string(high);
  // True for signed and unsigned values alike, but 3.0 is stored as a float and is turned down.
  if (!value_.is_number_integer()) expected(range);
  if (value_.is_number_unsigned()) {
    const std::uint64_t v = value_.get<std::uint64_t>();
    if (high < 0 || v > static_cast<std::uint64_t>(high)) expected(range);
    return static_cast<std::int64_t>(v);
  }
  const std::int64_t v = value_.get<std::int64_t>();
  if (v < low || v > high) expected(range);
  return v;
}

int FieldReader::choice(std::span<const char* const> names) const {
  if (value_.is_string()) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (value_.get_ref<const std::string&>() == names[i]) return static_cast<int>(i);
    }
  }
  std::string list;
  for (const char* name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  // A value that is not a string and a name that is not in the list both end here. expected does
  // not return, so no index has to be made up for them.
  expected("one of " + list);
}

void FieldReader::allowOnly(std::initializer_list<std::string_view> known) const {
  object();
  for (auto it = value_.begin(); it != value_.end(); ++it) {
    bool found = false;
    for (std::string_view k : known) found = found || it.key() == k;
    if (!found) {
      const std::string path = path_.empty() ? it.key() : path_ + "." + it.key();
      // The key comes from the file and can be of any length, so the path is cut to 80 bytes.
      throw FileError(message(file_, shortened(path, 80), "unknown field"));
    }
  }
}

}  // namespace engine
