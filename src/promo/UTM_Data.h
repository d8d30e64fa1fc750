#pragma once
// The promotion panel's record: the links of the maker's twelve other games,
// which of them this build is, the rating and "more games" links, and two
// switches. A data record (assets/data/utm.json), shared for the whole run: a
// choice made in the panel's dropdown holds for every later press.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Statics.h"

namespace game {

class RecordReader;

struct UTM_Data {
  enum class CurrentGame { Alder, Basalt, Dahlia, Ember, Fennel, Garnet, Cobalt, Heron, Indigo, Juniper, Kelp, Lichen };
  static constexpr const char* kGameNames[] = {"Alder", "Basalt",  "Dahlia",  "Ember", "Fennel", "Garnet",
                                               "Cobalt", "Heron", "Indigo", "Juniper", "Kelp",  "Lichen"};
  static constexpr int kGames = 12;

  bool hideUTM = false;
  bool Android = true;  // read by no operation of the game
  bool Ios = false;
  // Each promoted game's link; on Android a game name is appended to it.
  std::string Alder, Basalt, Dahlia, Ember, Fennel, Garnet, Cobalt, Heron, Indigo, Juniper, Kelp, Lichen;
  CurrentGame _CurrentGame = CurrentGame::Alder;
  std::string RateUS;
  std::string More;

  std::string& link(CurrentGame game);

  // Throws RecordError naming the file and the field.
  static UTM_Data load(const std::filesystem::path& file);
  // The same for text already in memory; `source` names it in messages.
  static UTM_Data parse(std::string_view text, const std::string& source);
  static std::filesystem::path assetPath();  // assets/data/utm.json
  // The game's record, read from assetFile once per run and shared. Throws
  // RecordError while the file is bad.
  static std::shared_ptr<UTM_Data> asset();
  // Where asset() reads it when set (a test's damaged copy); assetPath() when empty.
  static inline engine::Static<std::filesystem::path> assetFile;

 private:
  static UTM_Data read(RecordReader& record);
};

// The name of a game, as appended to Android promotion links ("Cobalt").
const char* currentGameName(UTM_Data::CurrentGame game);

}  // namespace game
