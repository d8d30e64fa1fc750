#pragma once
// Reading the game's data records (assets/data/*.json): one JSON object per
// file, every field required, nothing unknown. A bad file is an error naming the
// file and the field, e.g. "assets/data/ad_ids.json: bannerPosition: expected one
// of Top, Bottom, ..., got "Middle"".
#include <filesystem>
#include <set>
#include <span>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

namespace game {

class RecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class RecordReader {
 public:
  // Throws RecordError when the file cannot be read, is not JSON or not an object.
  static RecordReader open(const std::filesystem::path& file);
  RecordReader(nlohmann::json document, std::string source);

  std::string text(const std::string& field);
  bool flag(const std::string& field);
  // A name from the list; returns its index.
  int choice(const std::string& field, std::span<const char* const> names);
  // Every field of the file was read: anything else is an unknown field.
  void finish() const;

  [[noreturn]] void fail(const std::string& field, const std::string& problem) const;

 private:
  const nlohmann::json& require(const std::string& field);

  nlohmann::json document_;
  std::string source_;
  std::set<std::string> read_;
};

}  // namespace game
