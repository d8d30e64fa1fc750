#pragma once
// Reading the game's data records (assets/data/*.json): one JSON object per
// file, every field required, nothing unknown. A bad file is an error naming the
// file and the field, e.g. "assets/data/ad_ids.json: bannerPosition: expected one
// of Top, Bottom, ..., got "Middle"".
#include <filesystem>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/files/FieldReader.h"

namespace game {

using RecordError = engine::FileError;

class RecordReader {
 public:
  // Throws RecordError when the file is not a readable regular file of at most
  // 64 KiB, not JSON, or not an object.
  static RecordReader open(const std::filesystem::path& file);
  // The same for text already in memory; `source` names it in messages.
  static RecordReader parse(std::string_view text, const std::string& source);

  std::string text(const std::string& field);
  bool flag(const std::string& field);
  // A name from the list; returns its index.
  int choice(const std::string& field, std::span<const char* const> names);
  // Every field of the file was read: anything else is an unknown field.
  void finish() const;

 private:
  RecordReader(nlohmann::json document, std::string source);
  engine::FieldReader require(const std::string& field);

  // On the heap so the reader below keeps pointing at it when the record moves.
  std::unique_ptr<const nlohmann::json> document_;
  engine::FieldReader reader_;
  std::set<std::string> read_;
};

}  // namespace game
