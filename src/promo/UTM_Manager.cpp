/*
 * Runs the promotion panel's buttons against a shared UTM_Data record. awake() connects the
 * dropdown, start() prepares the share text and hides the entries when they cannot or must not be
 * shown, and each press then reads the record afresh. A choice in the dropdown therefore changes
 * the links built by later presses. The twelve per-game methods all lead to promote(), which
 * builds the link, opens it and reports the press.
 */
#include "promo/UTM_Manager.h"

#include <stdexcept>

#include "ads/Analyticsmanager.h"
#include "platform/device/Device.h"
#include "platform/sdk/AndroidBridge.h"

namespace game {

using engine::Device;
using CurrentGame = UTM_Data::CurrentGame;

namespace {
// The app store's website, for the share text.
constexpr const char* kStoreWebHost = "https://apps.example.com";
constexpr const char* kStoreLink = "market://details?id=";
// Heron is promoted through its own short link, whatever this build is.
constexpr const char* kHeronShortLink = "https://go.example.com/heron-stunts";

// Per-game constants, looked up by the enum's number, so a row's position is its identity and rows
// cannot be reordered on their own.
struct PromotedGame {
  const char* fallbackPackage;  // the store page opened when the promotion link cannot be
  const char* eventSuffix;
};

// In CurrentGame order. Ember's fallback is Indigo's store page, as the game has always shipped.
constexpr PromotedGame kPromoted[UTM_Data::kGames] = {
    {"com.example.alder", "_AlderUTM"},     {"com.example.basalt", "_BasaltUTM"},
    {"com.example.dahlia", "_DahliaUTM"},   {"com.example.indigo", "_EmberUTM"},
    {"com.example.fennel", "_FennelUTM"},   {"com.example.garnet", "_GarnetUTM"},
    {"com.example.cobalt", "_CobaltUTM"},   {"com.example.heron", "_HeronUTM"},
    {"com.example.indigo", "_IndigoUTM"},   {"com.example.juniper", "_JuniperUTM"},
    {"com.example.kelp", "_KelpUTM"},       {"com.example.lichen", "_LichenUTM"},
};
}  // namespace

// Gives the methods below a record they can use without testing for null; a scene that set no
// container fails here with a message naming the missing field.
UTM_Data& UTM_Manager::data() const {
  if (!container) throw std::logic_error("UTM_Manager has no UTM_Data record: the scene must set container");
  return *container;
}

void UTM_Manager::awake() {
  if (!dropdown) return;
  // The list opens on the game the record names, so choosing another is a change.
  if (container) dropdown->setValue(static_cast<int>(container->_CurrentGame));
  // The listener holds a handle instead of a bare this, and tests it on each call, so a change
  // that arrives after this component is gone does nothing. It is added after setValue, so setting
  // the opening value does not reach it.
  engine::Handle<UTM_Manager> self(this);
  dropdown->onValueChanged.push_back([self](int) {
    if (self && self->dropdown) self->DropdownValueChanged(*self->dropdown);
  });
}

void UTM_Manager::start() {
  // The link is made from the running application's own identifier, and the same text serves as
  // both subject and message.
  subject = std::string(kStoreWebHost) + "/store/apps/details?id=" + Device::identifier();
  shareMessage = subject;
  // Without a network the entries are hidden before the record is consulted. Either condition is
  // enough, and nothing here shows them again if the connection returns.
  if (Device::internetReachability() == engine::NetworkReachability::NotReachable) hideEntries();
  if (data().hideUTM) hideEntries();
}

void UTM_Manager::hideEntries() {
  // Entries whose object no longer exists are skipped.
  for (auto& entry : allUTM) {
    if (entry) entry->setActive(false);
  }
}

void UTM_Manager::DropdownValueChanged(engine::Dropdown& change) {
  // Options beyond the twelve games name none of them.
  int option = change.value();
  // Writes into the shared record, so other holders of it see the new game too. Option 6 selects
  // Cobalt; option 12 leaves the previous choice standing.
  if (option >= 0 && option < UTM_Data::kGames) data()._CurrentGame = static_cast<CurrentGame>(option);
}

void UTM_Manager::Share() {
  // The class object is needed only for its static constants; the second object is the intent that
  // is filled in and sent.
  engine::AndroidJavaClass intentClass("android.content.Intent");
  engine::AndroidJavaObject intent("android.content.Intent");
  intent.call("setAction", {intentClass.getStatic("ACTION_SEND")});
  intent.call("setType", {"text/plain"});
  // Subject and title both carry the subject text, while EXTRA_TEXT carries the message body.
  intent.call("putExtra", {intentClass.getStatic("EXTRA_SUBJECT"), subject});
  intent.call("putExtra", {intentClass.getStatic("EXTRA_TITLE"), subject});
  intent.call("putExtra", {intentClass.getStatic("EXTRA_TEXT"), shareMessage});
  engine::AndroidJavaObject activity = engine::currentActivity();
  activity.call("startActivity", {&intent});
}

void UTM_Manager::RateUs() {
  // The configured link is tried first; if it cannot be opened, the store page of this application
  // is used.
  if (!Device::openURL(data().RateUS)) Device::openURL(kStoreLink + Device::identifier());
}

void UTM_Manager::More() { Device::openURL(data().More); }

// Opens the link for one game and reports the press under the panel's name. The game must be one
// of the twelve, since it indexes kPromoted and the record's links unchecked.
void UTM_Manager::promote(CurrentGame game, const std::string& penalName) {
  UTM_Data& record = data();
  // Returns before the store fallback and the event, so neither applies on this path.
  if (record.Ios) {
    Device::openURL(record.link(game));
    return;
  }
  const PromotedGame& promoted = kPromoted[static_cast<int>(game)];
  // Promoting Basalt from a build recorded as Cobalt opens the Basalt link with "Cobalt" added at
  // the end, so the configured link must end where a name can follow.
  std::string link = game == CurrentGame::Heron ? std::string(kHeronShortLink)
                                                : record.link(game) + currentGameName(record._CurrentGame);
  if (!Device::openURL(link)) Device::openURL(kStoreLink + std::string(promoted.fallbackPackage));
  // The event is sent whether the link or its fallback was used. A panel named "Pause" promoting
  // Basalt reports "Pause_BasaltUTM"; with no analytics manager the press goes unreported.
  if (Analyticsmanager::instance) Analyticsmanager::instance->CustomEvent(penalName + promoted.eventSuffix);
}

void UTM_Manager::Alder(const std::string& p) { promote(CurrentGame::Alder, p); }
void UTM_Manager::Basalt(const std::string& p) { promote(CurrentGame::Basalt, p); }
void UTM_Manager::Dahlia(const std::string& p) { promote(CurrentGame::Dahlia, p); }
void UTM_Manager::Ember(const std::string& p) { promote(CurrentGame::Ember, p); }
void UTM_Manager::Fennel(const std::string& p) { promote(CurrentGame::Fennel, p); }
void UTM_Manager::Garnet(const std::string& p) { promote(CurrentGame::Garnet, p); }
void UTM_Manager::Cobalt(const std::string& p) { promote(CurrentGame::Cobalt, p); }
void UTM_Manager::Heron(const std::string& p) { promote(CurrentGame::Heron, p); }
void UTM_Manager::Indigo(const std::string& p) { promote(CurrentGame::Indigo, p); }
void UTM_Manager::Juniper(const std::string& p) { promote(CurrentGame::Juniper, p); }
void UTM_Manager::Kelp(const std::string& p) { promote(CurrentGame::Kelp, p); }
void UTM_Manager::Lichen(const std::string& p) { promote(CurrentGame::Lichen, p); }

}  // namespace game
