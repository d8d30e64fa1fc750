#pragma once
// records.json beside the preference file: each level's best time, its medal and
// the car that set it, and whether the best run's ghost drives alongside.
//   {"format": 1, "ghost": true, "levels": {"01": {"bestTime": 41.2, "medal": "gold", "car": 0}}}
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "progress/Medal.h"

namespace game {

struct LevelRecord {
  double bestTime = 0;  // seconds of run time
  Medal medal = Medal::None;
  int car = 0;
};

struct Records {
  static constexpr int kFormat = 1;
  std::array<std::optional<LevelRecord>, kLevelCount> levels;
  bool ghostShown = true;
};

struct RecordsParse {
  std::optional<Records> records;  // what could be read: a damaged level entry costs only that level
  bool newer = false;              // written by a newer game: left alone, not judged
  std::string problem;  // the first fault, as 'records.json: levels["07"].bestTime: expected a positive number, got -3'
  int badEntries = 0;   // level entries dropped
};

// `file` names the file in messages.
RecordsParse parseRecords(std::string_view text, const std::string& file);
// "01" .. "30": how the records file and the ghost files name level index 0..29.
std::string levelKey(int index);
std::string serializeRecords(const Records& records);

}  // namespace game
