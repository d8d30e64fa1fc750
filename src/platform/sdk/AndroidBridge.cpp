/*
 * Plays Java calls by logging each one through Device and then acting on the few that matter.
 * Objects are known by text ids: a new intent gets a blank state under its id, call() fills that
 * state in, and startActivity on the activity object looks the intent up by the id passed as its
 * argument. The intent states, the sent list and the id counter share one BridgeState, so copies
 * of a handle reach the same intent.
 */
#include "platform/sdk/AndroidBridge.h"

#include <map>

#include "platform/core/Statics.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkOverlay.h"

namespace engine {

namespace {
constexpr const char* kIntent = "android.content.Intent";
constexpr const char* kActionSend = "android.intent.action.SEND";
constexpr const char* kExtraText = "android.intent.extra.TEXT";
constexpr double kNoticeSeconds = 2.0;

// What the desktop knows of the few Android constants the game reads.
const std::map<std::string, std::string>& knownStatics() {
  static const std::map<std::string, std::string> fields{
      {"android.content.Intent.ACTION_SEND", kActionSend},
      {"android.content.Intent.EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
      {"android.content.Intent.EXTRA_TITLE", "android.intent.extra.TITLE"},
      {"android.content.Intent.EXTRA_TEXT", kExtraText},
  };
  return fields;
}

using IntentState = SentIntent;

struct BridgeState {
  // One counter serves all classes: an intent made first ends in "#1", and an object of another
  // class made next ends in "#2".
  int nextId = 1;
  std::map<std::string, IntentState> intents;
  std::vector<SentIntent> sent;
};

BridgeState& bridge() {
  static Static<BridgeState> state;
  return state.get();
}

// An object is passed on as its id, which is what lets startActivity find the intent again. A null
// object becomes "null".
std::string text(const JavaArg& arg) {
  if (const auto* s = std::get_if<std::string>(&arg)) return *s;
  const AndroidJavaObject* object = std::get<const AndroidJavaObject*>(arg);
  return object ? object->id() : "null";
}

void startActivity(const std::vector<JavaArg>& args) {
  if (args.size() != 1) return;
  auto it = bridge().intents.find(text(args[0]));
  if (it == bridge().intents.end()) return;
  const IntentState& intent = it->second;
  // A copy, so later setters on the intent leave the sent record as it was. Intents of other
  // actions or types are listed too, but go no further.
  bridge().sent.push_back({intent.action, intent.type, intent.extras});
  if (intent.action != kActionSend || intent.type != "text/plain") return;
  auto shared = intent.extras.find(kExtraText);
  Device::setClipboard(shared != intent.extras.end() ? shared->second : "");
  SdkOverlay::showNotice("Link copied", kNoticeSeconds);
}
}  // namespace

AndroidJavaObject::AndroidJavaObject(const std::string& className)
    : className_(className), id_(className + "#" + std::to_string(bridge().nextId++)) {
  Device::recordJavaCall({"new", className_, "", {}});
  // Having an entry here is what marks an object as an intent for call().
  if (className_ == kIntent) bridge().intents[id_];
}

// Takes the id as given: nothing is logged and no number is used up.
AndroidJavaObject::AndroidJavaObject(std::string className, std::string id)
    : className_(std::move(className)), id_(std::move(id)) {}

// The call is logged before it is acted on, so a method with no effect here still shows up in the
// record.
void AndroidJavaObject::call(const std::string& method, const std::vector<JavaArg>& args) {
  JavaCall record{"call", id_, method, {}};
  for (const auto& a : args) record.arguments.push_back(text(a));
  Device::recordJavaCall(record);
  auto intent = bridge().intents.find(id_);
  if (intent != bridge().intents.end()) {
    const auto& a = record.arguments;
    if (method == "setAction" && a.size() == 1) intent->second.action = a[0];
    if (method == "setType" && a.size() == 1) intent->second.type = a[0];
    if (method == "putExtra" && a.size() == 2) intent->second.extras[a[0]] = a[1];
  } else if (className_ == "activity" && method == "startActivity") {
    startActivity(args);
  }
}

// A field outside the table is still logged and gives an empty string.
std::string AndroidJavaClass::getStatic(const std::string& field) const {
  Device::recordJavaCall({"static", className_, field, {}});
  auto it = knownStatics().find(className_ + "." + field);
  return it != knownStatics().end() ? it->second : "";
}

const std::vector<SentIntent>& sentIntents() { return bridge().sent; }

AndroidJavaObject currentActivity() {
  Device::recordJavaCall({"static", "activity", "currentActivity", {}});
  return AndroidJavaObject("activity", "activity");
}

}  // namespace engine
