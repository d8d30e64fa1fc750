#include "progress/RecordsFile.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace game {

using nlohmann::json;

namespace {

struct Problem {
  std::string text;
};

std::string shown(const json& value) {
  std::string text = value.dump();
  return text.size() > 40 ? text.substr(0, 40) + "..." : text;
}

// The level index of a key "01" .. "30".
std::optional<int> levelIndexOf(const std::string& key) {
  if (key.size() != 2 || key[0] < '0' || key[0] > '9' || key[1] < '0' || key[1] > '9') return std::nullopt;
  const int number = (key[0] - '0') * 10 + (key[1] - '0');
  if (number < 1 || number > kLevelCount) return std::nullopt;
  return number - 1;
}

LevelRecord parseLevel(const json& value, const std::string& path) {
  if (!value.is_object()) throw Problem{path + ": expected an object, got " + shown(value)};
  for (auto it = value.begin(); it != value.end(); ++it) {
    if (it.key() != "bestTime" && it.key() != "medal" && it.key() != "car") throw Problem{path + "." + it.key() + ": unknown field"};
  }
  LevelRecord record;
  const auto time = value.find("bestTime");
  if (time == value.end() || !time->is_number() || !std::isfinite(time->get<double>()) || time->get<double>() <= 0) {
    throw Problem{path + ".bestTime: expected a positive number, got " + (time == value.end() ? "nothing" : shown(*time))};
  }
  record.bestTime = time->get<double>();
  const auto medal = value.find("medal");
  const auto named = medal != value.end() && medal->is_string() ? medalNamed(medal->get<std::string>()) : std::nullopt;
  if (!named) {
    throw Problem{path + ".medal: expected \"gold\", \"silver\", \"bronze\" or \"none\", got " +
                  (medal == value.end() ? "nothing" : shown(*medal))};
  }
  record.medal = *named;
  const auto car = value.find("car");
  if (car == value.end() || !car->is_number_integer() || car->get<long long>() < 0 || car->get<long long>() > 2) {
    throw Problem{path + ".car: expected 0, 1 or 2, got " + (car == value.end() ? "nothing" : shown(*car))};
  }
  record.car = car->get<int>();
  return record;
}

}  // namespace

std::string levelKey(int index) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", index + 1);
  return text;
}

RecordsParse parseRecords(std::string_view text) {
  RecordsParse result;
  // Depth-limited: a record file is three levels deep; anything deeper is not ours.
  constexpr int kMaxDepth = 8;
  int depth = 0;
  bool tooDeep = false;
  json::parser_callback_t limit = [&](int d, json::parse_event_t event, json&) {
    if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) depth = d + 1;
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;
  };
  json doc;
  try {
    doc = json::parse(text.begin(), text.end(), limit);
  } catch (const json::parse_error& e) {
    const std::string what = e.what();
    const auto at = what.find("] ");
    result.problem = "not valid JSON: " + (at == std::string::npos ? what : what.substr(at + 2));
    return result;
  }
  if (tooDeep) {
    result.problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return result;
  }
  try {
    if (!doc.is_object()) throw Problem{"expected a JSON object at the top, got " + shown(doc)};
    const auto format = doc.find("format");
    if (format == doc.end() || !format->is_number_integer() || format->get<long long>() < 1) {
      throw Problem{"format: expected a version number, got " + (format == doc.end() ? "nothing" : shown(*format))};
    }
    if (format->get<long long>() > Records::kFormat) {
      result.newer = true;
      result.problem = "format: " + shown(*format) + " is newer than this game's " + std::to_string(Records::kFormat);
      return result;
    }
    Records records;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "format" && it.key() != "ghost" && it.key() != "levels") throw Problem{it.key() + ": unknown field"};
    }
    if (const auto ghost = doc.find("ghost"); ghost != doc.end()) {
      if (!ghost->is_boolean()) throw Problem{"ghost: expected true or false, got " + shown(*ghost)};
      records.ghostShown = ghost->get<bool>();
    }
    if (const auto levels = doc.find("levels"); levels != doc.end()) {
      if (!levels->is_object()) throw Problem{"levels: expected an object, got " + shown(*levels)};
      for (auto it = levels->begin(); it != levels->end(); ++it) {
        const auto index = levelIndexOf(it.key());
        if (!index) throw Problem{"levels." + it.key() + ": expected a level number \"01\" to \"30\""};
        records.levels[static_cast<size_t>(*index)] = parseLevel(it.value(), "levels." + it.key());
      }
    }
    result.records = records;
  } catch (const Problem& p) {
    result.problem = p.text;
  }
  return result;
}

std::string serializeRecords(const Records& records) {
  // One level a line, so the file reads like a table.
  std::string out = "{\n  \"format\": " + std::to_string(Records::kFormat) + ",\n  \"ghost\": " +
                    (records.ghostShown ? "true" : "false") + ",\n  \"levels\": {";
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
