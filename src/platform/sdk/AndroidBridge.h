#pragma once
// The phone's Java runtime as the desktop plays it. There is no Java here: every
// object made and every call is recorded (Device::javaCalls), and the one intent
// the game relies on does what a phone's share sheet would: an ACTION_SEND intent
// of type "text/plain" handed to the activity's startActivity puts its text on
// the clipboard and shows a short "Link copied" notice.
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class AndroidJavaObject;
using JavaArg = std::variant<std::string, const AndroidJavaObject*>;

class AndroidJavaObject {
 public:
  // A new object of the named class, made with no arguments.
  explicit AndroidJavaObject(const std::string& className);

  void call(const std::string& method, const std::vector<JavaArg>& args = {});

  const std::string& className() const { return className_; }
  // How calls name this object: "android.content.Intent#1".
  const std::string& id() const { return id_; }

 private:
  friend AndroidJavaObject currentActivity();
  AndroidJavaObject(std::string className, std::string id);

  std::string className_;
  std::string id_;
};

class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  // A static String field, such as Intent.ACTION_SEND.
  std::string getStatic(const std::string& field) const;

 private:
  std::string className_;
};

// The engine's current Android activity.
AndroidJavaObject currentActivity();

// An intent handed to the activity's startActivity, as it stood then.
struct SentIntent {
  std::string action, type;
  std::map<std::string, std::string> extras;
};
// Every intent sent so far in this engine's run, oldest first.
const std::vector<SentIntent>& sentIntents();

}  // namespace engine
