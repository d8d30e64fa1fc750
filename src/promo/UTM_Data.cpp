/*
 * Turns the promotion record's file or text into a UTM_Data and hands out one shared copy. load()
 * and parse() differ only in how they open the reader; both end in read(), which fills the fields
 * by name. Changes made through the pointer from asset() are seen by all its holders and are not
 * written back to the file.
 */
#include "promo/UTM_Data.h"

#include "ads/RecordFile.h"
#include "platform/device/AssetPaths.h"
#include "platform/core/Statics.h"

namespace game {

// An index outside the twelve games gives an empty string, so a link built with it gains nothing.
const char* currentGameName(UTM_Data::CurrentGame game) {
  auto i = static_cast<int>(game);
  return i >= 0 && i < UTM_Data::kGames ? UTM_Data::kGameNames[i] : "";
}

std::string& UTM_Data::link(CurrentGame game) {
  // The order must follow CurrentGame, where Garnet is 5 and Cobalt 6. The reference points into
  // this record, so read() can assign through it. The index is not checked: game must be one of
  // the twelve.
  std::string* links[] = {&Alder, &Basalt, &Dahlia, &Ember, &Fennel, &Garnet,
                          &Cobalt, &Heron, &Indigo, &Juniper, &Kelp, &Lichen};
  return *links[static_cast<int>(game)];
}

UTM_Data UTM_Data::load(const std::filesystem::path& file) {
  RecordReader record = RecordReader::open(file);
  return read(record);
}

UTM_Data UTM_Data::parse(std::string_view text, const std::string& source) {
  RecordReader record = RecordReader::parse(text, source);
  return read(record);
}

UTM_Data UTM_Data::read(RecordReader& record) {
  UTM_Data data;
  data.hideUTM = record.flag("hideUTM");
  data.Android = record.flag("Android");
  data.Ios = record.flag("Ios");
  for (int i = 0; i < kGames; ++i) data.link(static_cast<CurrentGame>(i)) = record.text(kGameNames[i]);
  // The choice comes back as a position in kGameNames and is cast directly, so that list and the
  // enum must keep the same order.
  data._CurrentGame = static_cast<CurrentGame>(record.choice("_CurrentGame", kGameNames));
  data.RateUS = record.text("RateUS");
  data.More = record.text("More");
  record.finish();
  return data;
}

std::filesystem::path UTM_Data::assetPath() { return engine::assetsDirectory() / "data" / "utm.json"; }

std::shared_ptr<UTM_Data> UTM_Data::asset() {
  static engine::Static<std::shared_ptr<UTM_Data>> loaded;
  // If load() throws, loaded stays empty, and the next call tries the file again.
  if (!loaded.get()) loaded = std::make_shared<UTM_Data>(load(assetFile.get().empty() ? assetPath() : assetFile.get()));
  return loaded.get();
}

}  // namespace game
