#pragma once
// The ad networks' identifiers for this game: the banner network's unit ids and
// banner positions, and the video network's game id. A data record
// (assets/data/ad_ids.json), shared by whoever holds it.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/sdk/AdTypes.h"

namespace game {

class RecordReader;

struct Ad_Ids {
  std::string admobAppId;  // read by no operation of the game
  std::string admobBannerId;
  std::string admobLargeBannerId;
  std::string interstitialMainId;
  std::string interstitialGameId;  // the rewarded interstitial uses it too
  std::string admobRewardedVideoId;
  engine::AdPosition bannerPosition = engine::AdPosition::Bottom;
  engine::AdPosition largeBannerPosition = engine::AdPosition::Center;
  std::string unityId;

  // Puts the banner network's published sample units in place of the five unit
  // ids, for a test build. Nothing in the game calls it.
  void CopyDataTestAds();

  // Throws RecordError naming the file and the field.
  static Ad_Ids load(const std::filesystem::path& file);
  // The same for text already in memory; `source` names it in messages.
  static Ad_Ids parse(std::string_view text, const std::string& source);
  static std::filesystem::path assetPath();  // assets/data/ad_ids.json
  // The game's record, read once per run.
  static std::shared_ptr<Ad_Ids> asset();

 private:
  static Ad_Ids read(RecordReader& record);
};

}  // namespace game
