/*
 * Builds the ad-id record from JSON and shares one copy of it. load() and parse() differ only in
 * where the RecordReader gets its text; both hand it to read(), which fills the fields. asset()
 * goes through load() on first use and then keeps returning the same shared object, so a change
 * made through one holder is seen by the others.
 */
#include "ads/Ad_Ids.h"

#include "ads/RecordFile.h"
#include "platform/device/AssetPaths.h"
#include "platform/core/Statics.h"

namespace game {

namespace {
// The index of the matching name is cast straight to AdPosition by read(), so kAdPositionNames
// must list the names in the order of the enumerators' values.
int positionOf(RecordReader& record, const std::string& field) {
  return record.choice(field, engine::kAdPositionNames);
}
}  // namespace

// Leaves admobAppId, unityId and both positions as they were.
void Ad_Ids::CopyDataTestAds() {
  admobBannerId = "ca-app-pub-3940256099942544/6300978111";
  admobLargeBannerId = "ca-app-pub-3940256099942544/6300978111";
  interstitialMainId = "ca-app-pub-3940256099942544/1033173712";
  interstitialGameId = "ca-app-pub-3940256099942544/1033173712";
  admobRewardedVideoId = "ca-app-pub-3940256099942544/5224354917";
}

Ad_Ids Ad_Ids::load(const std::filesystem::path& file) {
  RecordReader record = RecordReader::open(file);
  return read(record);
}

Ad_Ids Ad_Ids::parse(std::string_view text, const std::string& source) {
  RecordReader record = RecordReader::parse(text, source);
  return read(record);
}

Ad_Ids Ad_Ids::read(RecordReader& record) {
  Ad_Ids ids;
  ids.admobAppId = record.text("admobAppId");
  ids.admobBannerId = record.text("admobBannerId");
  ids.admobLargeBannerId = record.text("admobLargeBannerId");
  ids.interstitialMainId = record.text("interstitialMainId");
  ids.interstitialGameId = record.text("interstitialGameId");
  ids.admobRewardedVideoId = record.text("admobRewardedVideoId");
  ids.bannerPosition = static_cast<engine::AdPosition>(positionOf(record, "bannerPosition"));
  ids.largeBannerPosition = static_cast<engine::AdPosition>(positionOf(record, "largeBannerPosition"));
  ids.unityId = record.text("unityId");
  record.finish();
  return ids;
}

std::filesystem::path Ad_Ids::assetPath() { return engine::assetsDirectory() / "data" / "ad_ids.json"; }

std::shared_ptr<Ad_Ids> Ad_Ids::asset() {
  static engine::Static<std::shared_ptr<Ad_Ids>> loaded;
  // If load() throws, nothing has been stored yet, and the next call reads the file again.
  if (!loaded.get()) loaded = std::make_shared<Ad_Ids>(load(assetPath()));
  return loaded.get();
}

}  // namespace game
