#pragma once
// The promotion panel's record: the links of the maker's twelve other games,
// which of them this build is, the rating and "more games" links, and two
// switches. A data record (assets/data/utm.json), shared for the whole run: a
// choice made in the panel's dropdown holds for every later press.
#include <filesystem>
#include <memory>
#include <string>

namespace game {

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
  static std::filesystem::path assetPath();  // assets/data/utm.json
  // The game's record, read once per run and shared.
  static std::shared_ptr<UTM_Data> asset();
};

// The name of a game, as appended to Android promotion links ("Cobalt").
const char* currentGameName(UTM_Data::CurrentGame game);

}  // namespace game
