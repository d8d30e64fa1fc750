#include "ads/RecordFile.h"

#include <fstream>
#include <sstream>

namespace game {

namespace {
std::string shown(const nlohmann::json& value) {
  std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.size() > 60 ? text.substr(0, 57) + "..." : text;
}
}  // namespace

RecordReader RecordReader::open(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) throw RecordError(file.string() + ": cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json document;
  try {
    document = nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::parse_error& e) {
    throw RecordError(file.string() + ": not valid JSON (" + e.what() + ")");
  }
  return RecordReader(std::move(document), file.string());
}

RecordReader::RecordReader(nlohmann::json document, std::string source)
    : document_(std::move(document)), source_(std::move(source)) {
  if (!document_.is_object()) throw RecordError(source_ + ": expected a JSON object, got " + shown(document_));
}

void RecordReader::fail(const std::string& field, const std::string& problem) const {
  throw RecordError(source_ + ": " + field + ": " + problem);
}

const nlohmann::json& RecordReader::require(const std::string& field) {
  auto it = document_.find(field);
  if (it == document_.end()) fail(field, "missing");
  read_.insert(field);
  return *it;
}

std::string RecordReader::text(const std::string& field) {
  const auto& value = require(field);
  if (!value.is_string()) fail(field, "expected a string, got " + shown(value));
  return value.get<std::string>();
}

bool RecordReader::flag(const std::string& field) {
  const auto& value = require(field);
  if (!value.is_boolean()) fail(field, "expected true or false, got " + shown(value));
  return value.get<bool>();
}

int RecordReader::choice(const std::string& field, std::span<const char* const> names) {
  const auto& value = require(field);
  std::string list;
  for (const char* n : names) list += (list.empty() ? "" : ", ") + std::string(n);
  if (value.is_string()) {
    int index = 0;
    for (const char* n : names) {
      if (value.get<std::string>() == n) return index;
      ++index;
    }
  }
  fail(field, "expected one of " + list + ", got " + shown(value));
}

void RecordReader::finish() const {
  for (const auto& [key, value] : document_.items()) {
    if (!read_.count(key)) fail(key, "unknown field");
  }
}

}  // namespace game
