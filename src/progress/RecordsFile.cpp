/*
 * Converts the text of records.json to Records and back. parseRecords checks the format number,
 * then the optional ghost flag and levels; field errors arrive as FileError exceptions. One raised
 * at the top level costs the whole file, while one inside a level entry is caught there and
 * counted. levelKey and levelIndexOf translate between an index and its two-digit key in opposite
 * directions.
 */
#include "progress/RecordsFile.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/files/FieldReader.h"
#include "platform/files/JsonText.h"

namespace game {

using engine::FieldReader;
using nlohmann::json;

namespace {

// A level number "01" .. "30" as the index 0..29.
std::optional<int> levelIndexOf(const std::string& key) {
  // Exactly two digits are accepted: "07" gives number 7 and index 6, while "7" and "007" are
  // refused, so each level has a single spelling.
  if (key.size() != 2 || key[0] < '0' || key[0] > '9' || key[1] < '0' || key[1] > '9') return std::nullopt;
  const int number = (key[0] - '0') * 10 + (key[1] - '0');
  if (number < 1 || number > kLevelCount) return std::nullopt;
  return number - 1;
}

LevelRecord parseLevel(const FieldReader& r) {
  r.object();
  r.allowOnly({"bestTime", "medal", "car"});
  LevelRecord record;
  const FieldReader time = r.field("bestTime");
  record.bestTime = time.number();
  // The isfinite test is needed besides the sign test, because comparing NaN with 0 is false and
  // would let it through.
  if (!std::isfinite(record.bestTime) || record.bestTime <= 0) time.expected("a positive number");
  // The choice's position becomes the enum value, so kMedalNames must keep the order of Medal:
  // "gold" is at 3, which is Medal::Gold.
  record.medal = static_cast<Medal>(r.field("medal").choice(kMedalNames));
  record.car = static_cast<int>(r.field("car").integer(0, 2));
  return record;
}

}  // namespace

std::string levelKey(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", index + 1);
  return text;
}

RecordsParse parseRecords(std::string_view text, const std::string& file) {
  RecordsParse result;
  const engine::JsonText parsed = engine::parseJson(text);
  if (!parsed.ok()) {
    result.problem = FieldReader::message(file, "", parsed.problem);
    return result;
  }
  try {
    const FieldReader top(parsed.value, file);
    top.object();
    const std::int64_t format = top.field("format").integer(1, INT32_MAX);
    // This comes before allowOnly so that a newer file with fields unknown here is reported as
    // newer, not as damaged.
    if (format > Records::kFormat) {
      result.newer = true;
      result.problem = FieldReader::message(file, "format", std::to_string(format) + " is newer than this game's " +
                                                                std::to_string(Records::kFormat));
      return result;
    }
    top.allowOnly({"format", "ghost", "levels"});
    Records records;
    if (top.has("ghost")) records.ghostShown = top.field("ghost").flag();
    if (top.has("levels")) {
      const FieldReader levels = top.field("levels");
      levels.object();
      // A damaged entry costs only that level's record.
      levels.forEachEntry([&](const std::string& key, const FieldReader& entry) {
        try {
          const auto index = levelIndexOf(key);
          if (!index) entry.fail("expected a level number \"01\" to \"30\"");
          // When parseLevel throws, the assignment does not happen and the level's slot stays
          // empty.
          records.levels[static_cast<size_t>(*index)] = parseLevel(entry);
        } catch (const engine::FileError& e) {
          // Only the first bad entry supplies the text; three of them end it with "(and 2 more bad
          // entries)".
          if (result.badEntries++ == 0) result.problem = e.what();
        }
      });
    }
    if (result.badEntries > 1) result.problem += " (and " + std::to_string(result.badEntries - 1) + " more bad entries)";
    // Set last, so a top-level error leaves it empty. Bad entries alone leave both records and
    // problem filled.
    result.records = records;
  } catch (const engine::FileError& e) {
    result.problem = e.what();
  }
  return result;
}

std::string serializeRecords(const Records& records) {
  // One level a line, so the file reads like a table.
  std::string out = "{\n  \"format\": " + std::to_string(Records::kFormat) + ",\n  \"ghost\": " +
                    (records.ghostShown ? "true" : "false") + ",\n  \"levels\": {";
  // Turns into a comma and newline after the first entry written, so skipped levels never leave a
  // stray comma.
  const char* separator = "\n";
  for (int i = 0; i < kLevelCount; ++i) {
    const auto& level = records.levels[static_cast<size_t>(i)];
    if (!level) continue;
    json entry = {{"bestTime", level->bestTime}, {"medal", medalName(level->medal)}, {"car", level->car}};
    out += separator;
    out += "    \"" + levelKey(i) + "\": " + entry.dump();
    separator = ",\n";
  }
  out += "\n  }\n}\n";
  return out;
}

}  // namespace game
