/*
 * Runs a line-based script against the game: run reads a line, execute checks and splits it, and
 * the handler found under its first word drives the app or prints an answer. Handlers report
 * trouble by throwing, and run turns the first exception into a message with source name and line
 * number and exit status 2. Game time passes through frames of length dt_, so a command that
 * queues input also runs one frame. The constructor registers the generic commands; others are
 * added from outside through addCommand.
 */
#include "app/ScriptDriver.h"

#include <charconv>
#include <cstdlib>
#include <cmath>
#include <sstream>

#include <fmt/format.h>

#include "app/App.h"
#include "app/ScriptCommands.h"
#include "level/RunTimer.h"
#include "platform/core/Engine.h"
#include "platform/device/Device.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/AndroidBridge.h"
#include "platform/vehicle/DriveCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/ui/UiInput.h"

namespace game {

using engine::GameObject;
using engine::Json;

namespace {
constexpr int kMaxSceneLoadFrames = 600;
// More than any run lasts (500 years at 60 frames a second), and well within a long.
constexpr double kMaxScriptFrames = 1e12;

std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

void expectArgs(const std::vector<std::string>& args, size_t count, const char* usage) {
  if (args.size() != count) throw ScriptError(std::string("expected: ") + usage);
}

// Reads the text with from_chars, which takes neither leading spaces nor a plus sign and ignores
// the locale. The whole text has to be used up: "12abc" stops early and is refused, and so is
// "1e3" for an integer. A number too large for T sets an error code instead of wrapping.
template <class T>
T parseNumber(const std::string& text, const char* what) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    throw ScriptError(std::string(what) + " must be a number, got '" + text + "'");
  }
  return value;
}

float parseFloat(const std::string& text, const char* what) {
  float v = parseNumber<float>(text, what);
  // from_chars accepts "inf" and "nan" for floats, so they are refused here.
  if (!std::isfinite(v)) throw ScriptError(std::string(what) + " must be finite, got '" + text + "'");
  return v;
}

Json vec(engine::Vec3 v) { return Json::array({v.x, v.y, v.z}); }
}  // namespace

ScriptDriver::ScriptDriver(App& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err), dt_(App::kHeadlessFrameTime) {
  // The handlers registered here capture this, so they are tied to this very object.
  registerGenericCommands();
}

void ScriptDriver::addCommand(const std::string& name, Command command) {
  // A logic_error, since a missing entry is a mistake in the program and not in a script.
  if (!findScriptCommand(name)) throw std::logic_error("script command '" + name + "' is missing from the command table");
  commands_[name] = std::move(command);
}

std::vector<std::string> ScriptDriver::commandNames() const {
  std::vector<std::string> names;
  for (const auto& [name, command] : commands_) names.push_back(name);
  return names;
}

// Checked between lines and between frames, so a signal or a quit request ends a long command
// early.
bool ScriptDriver::stopped() const { return App::pendingSignal() != 0 || app_.engine().quitRequested(); }

// Blank and comment lines count towards the number too, so messages match the file. After the last
// line or a stop the output is flushed, the engine is shut down and the app supplies the exit
// status; an error returns 2 before that point.
int ScriptDriver::run(std::istream& in, const std::string& sourceName) {
  std::string line;
  int number = 0;
  while (!stopped() && std::getline(in, line)) {
    ++number;
    try {
      execute(line);
    } catch (const std::exception& e) {
      // A line that breaks something deeper (a file, the window) stops the run the same way.
      out_.flush();
      // Written after the flush above, so answers and the error keep their order when both go to
      // one terminal.
      err_ << sourceName << ":" << number << ": " << e.what() << "\n";
      return 2;
    }
  }
  out_.flush();
  // getline also fails at a normal end of file; bad() singles out a real read error, which hit the
  // line after the last one counted.
  if (in.bad() && !stopped()) {
    err_ << sourceName << ":" << number + 1 << ": the script could not be read further\n";
    return 2;
  }
  app_.engine().shutdown();
  return app_.stopStatus();
}

std::vector<std::string> ScriptDriver::parseLine(const std::string& rawLine) {
  // A '#' cuts the line wherever it stands, even inside a word; without one, find returns npos and
  // substr keeps the whole line. "click Play # go" gives click and Play.
  return splitWords(rawLine.substr(0, rawLine.find('#')));
}

void ScriptDriver::execute(const std::string& rawLine) {
  // Names and texts go into the game and back out as JSON, which holds only UTF-8.
  if (!engine::isValidUtf8(rawLine)) throw ScriptError("the line is not UTF-8 text");
  auto words = parseLine(rawLine);
  if (words.empty()) return;
  auto it = commands_.find(words[0]);
  if (it == commands_.end()) throw ScriptError("unknown command '" + words[0] + "' (see --help-script)");
  std::vector<std::string> args(words.begin() + 1, words.end());
  it->second(args);
}

void ScriptDriver::runFrames(long count) {
  for (long i = 0; i < count && !stopped(); ++i) app_.frame(dt_);
}

// Text from elsewhere (a log line quoting a file) may hold bytes that are not UTF-8.
void ScriptDriver::print(const Json& answer) {
  // An indent of -1 puts the answer on one line, and replace writes a substitute character where
  // dump would otherwise throw on invalid UTF-8.
  out_ << answer.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
}

// Finds an object by path or by plain name, and throws when there is none. A path accepts several
// matches and prefers an active one, falling back to the first; a plain name must single out one
// object, so that a script does not act on an arbitrary one of several.
GameObject& ScriptDriver::resolve(const std::string& name) const {
  auto& objects = app_.engine().objects();
  if (name.find('/') != std::string::npos) {
    std::vector<std::string> parts;
    std::istringstream in(name);
    for (std::string part; std::getline(in, part, '/');) parts.push_back(part);
    // Holds the matches for the path so far. Same-named siblings are all followed, since perhaps
    // only one of them has the next part below it.
    std::vector<GameObject*> level;
    for (GameObject* root : app_.engine().roots()) {
      if (root->name == parts[0]) level.push_back(root);
    }
    for (size_t i = 1; i < parts.size() && !level.empty(); ++i) {
      std::vector<GameObject*> next;
      for (GameObject* o : level) {
        for (engine::Transform* c : o->transform().children()) {
          if (c->gameObject().name == parts[i] && !c->gameObject().destroyed()) next.push_back(&c->gameObject());
        }
      }
      level = std::move(next);
    }
    if (level.empty()) throw ScriptError("no object at path '" + name + "'");
    for (GameObject* o : level) {
      if (o->activeInHierarchy()) return *o;
    }
    return *level.front();
  }
  std::vector<GameObject*> all, active;
  for (auto& o : objects) {
    if (o->name != name || o->destroyed()) continue;
    all.push_back(o.get());
    if (o->activeInHierarchy()) active.push_back(o.get());
  }
  // One active object among three of the name is chosen; with two active, or two inactive and none
  // active, the name is ambiguous.
  if (active.size() == 1) return *active.front();
  if (all.size() == 1) return *all.front();
  if (all.empty()) throw ScriptError("no object named '" + name + "'");
  throw ScriptError("'" + name + "' names " + std::to_string(all.size()) + " objects (" +
                    std::to_string(active.size()) + " active); give a path such as " + all.front()->path());
}

// Builds the object's JSON with each component's own entry under "components", and also lifts the
// components' fields to the top level so that a script can read them directly.
Json ScriptDriver::describeObject(GameObject& object) const {
  Json answer;
  answer["name"] = object.name;
  answer["path"] = object.path();
  answer["active"] = object.activeSelf();
  answer["activeInHierarchy"] = object.activeInHierarchy();
  answer["tag"] = object.tag;
  answer["position"] = vec(object.transform().position());
  answer["rotation"] = vec(object.transform().eulerAngles());
  Json components = Json::array();
  Json top;
  for (auto& c : object.components()) {
    Json entry;
    entry["type"] = c->typeName();
    entry["enabled"] = c->enabled();
    c->describe(entry);
    for (auto& [key, value] : entry.items()) {
      // The first component with a key wins, so "enabled" at the top is that of the first
      // component.
      if (key != "type" && !top.contains(key)) top[key] = value;
    }
    components.push_back(std::move(entry));
  }
  for (auto& [key, value] : top.items()) {
    // The object's own fields, such as name and position, are not overwritten by a component's.
    if (!answer.contains(key)) answer[key] = value;
  }
  answer["components"] = std::move(components);
  return answer;
}

// Camera mode, run time and car are null when their object is absent, so the keys are there in
// each answer. An inactive car counts as absent.
Json ScriptDriver::describeState() const {
  const engine::Engine& e = app_.engine();
  Json s;
  s["scene"] = e.sceneName();
  s["timeScale"] = e.clock().timeScale;
  s["gameTime"] = static_cast<float>(e.clock().time);
  s["unscaledTime"] = static_cast<float>(e.clock().realtimeSinceStartup);
  s["frame"] = e.clock().frameCount;
  engine::Resolution res = engine::Device::currentResolution();
  s["renderResolution"] = Json::array({res.width, res.height});
  auto& camera = engine::DriveCamera::instance;
  s["cameraMode"] = camera.present() ? Json(camera->cameraMode) : Json(nullptr);
  s["runTime"] = RunTimer::instance.present() ? Json(RunTimer::instance->seconds()) : Json(nullptr);
  auto& car = engine::VehicleController::instance;
  if (car.present() && car->gameObject().activeInHierarchy()) {
    s["car"] = {{"position", vec(car->transform().position())}, {"speed", car->speed()}};
  } else {
    s["car"] = nullptr;
  }
  return s;
}

Json ScriptDriver::describePrefs() const {
  Json all = Json::object();
  for (const auto& entry : engine::prefs().entries()) {
    Json v;
    switch (entry.type) {
      case engine::PrefType::Int: v = {{"type", "int"}, {"value", std::get<int>(entry.value)}}; break;
      case engine::PrefType::Float: v = {{"type", "float"}, {"value", std::get<float>(entry.value)}}; break;
      case engine::PrefType::String: v = {{"type", "string"}, {"value", std::get<std::string>(entry.value)}}; break;
    }
    all[entry.key] = v;
  }
  return Json{{"prefs", all}};
}

void ScriptDriver::registerGenericCommands() {
  addCommand("frames", [this](const auto& a) {
    expectArgs(a, 1, "frames N");
    long n = parseNumber<long>(a[0], "N");
    if (n < 0) throw ScriptError("N must not be negative");
    runFrames(n);
  });
  addCommand("seconds", [this](const auto& a) {
    expectArgs(a, 1, "seconds S");
    float s = parseFloat(a[0], "S");
    if (s < 0) throw ScriptError("S must not be negative");
    // Rounded up to whole frames: 1 s at 1/60 s gives 60, and 0.51 s gives 31. The 1e-6 stops a
    // quotient a hair over a whole number from adding a frame.
    const double frames = std::ceil(s / dt_ - 1e-6);
    // Checked before the cast, because converting a double that does not fit a long is undefined.
    if (frames > kMaxScriptFrames) {
      throw ScriptError(fmt::format("S = {} is more frames of {} s than a run can count", a[0], static_cast<float>(dt_)));
    }
    runFrames(static_cast<long>(frames));
  });
  addCommand("dt", [this](const auto& a) {
    expectArgs(a, 1, "dt S");
    float s = parseFloat(a[0], "S");
    if (s <= 0 || s > 1) throw ScriptError("frame time must be in (0, 1] seconds, got " + a[0]);
    dt_ = s;
  });
  addCommand("scene", [this](const auto& a) {
    expectArgs(a, 1, "scene NAME");
    auto& e = app_.engine();
    if (!e.hasScene(a[0])) throw ScriptError("no scene named '" + a[0] + "'");
    e.loadScene(a[0]);
    // A load that is still pending after 600 frames no longer holds the script up.
    for (int i = 0; i < kMaxSceneLoadFrames && e.sceneLoadPending() && !stopped(); ++i) app_.frame(dt_);
  });
  // Builds a handler for commands that act on one named object: it checks the count, resolves the
  // name, queues the input and runs a frame for the game to take it. Just the queue call and the
  // usage text differ between click, press and release.
  auto input = [this](const char* usage, auto queue) {
    return [this, usage, queue](const std::vector<std::string>& a) {
      expectArgs(a, 1, usage);
      queue(engine::UiInput::current(), resolve(a[0]));
      runFrames(1);
    };
  };
  addCommand("click", input("click NAME", [](engine::UiInput& in, GameObject& o) { in.queueClick(o); }));
  addCommand("press", input("press NAME", [](engine::UiInput& in, GameObject& o) { in.queuePress(o); }));
  addCommand("release", input("release NAME", [](engine::UiInput& in, GameObject& o) { in.queueRelease(o); }));
  addCommand("slide", [this](const auto& a) {
    expectArgs(a, 2, "slide NAME VALUE");
    GameObject& target = resolve(a[0]);
    engine::UiInput::current().queueSlide(target, parseFloat(a[1], "VALUE"));
    runFrames(1);
  });
  addCommand("key", [this](const auto& a) {
    expectArgs(a, 2, "key KEY down|up");
    if (a[1] != "down" && a[1] != "up") throw ScriptError("key state must be 'down' or 'up', got '" + a[1] + "'");
    engine::UiInput::current().queueKey(a[0], a[1] == "down");
    runFrames(1);
  });
  addCommand("print", [this](const auto& a) {
    expectArgs(a, 1, "print NAME");
    print(describeObject(resolve(a[0])));
  });
  addCommand("state", [this](const auto& a) {
    expectArgs(a, 0, "state");
    print(describeState());
  });
  addCommand("prefs", [this](const auto& a) {
    expectArgs(a, 0, "prefs");
    print(describePrefs());
  });
  addCommand("pref", [](const auto& a) {
    auto& store = engine::prefs();
    if (a.size() == 2 && a[0] == "delete") {
      store.deleteKey(a[1]);
      return;
    }
    // Three arguments are enough here, because a string may be empty; int and float are held to
    // exactly four further down.
    if (a.size() < 3 || a[0] != "set") throw ScriptError("expected: pref set KEY int|float|string VALUE, or pref delete KEY");
    const std::string& key = a[1];
    const std::string& type = a[2];
    if (type == "string") {
      std::string value;
      // The value's words are joined again with single spaces, so "Red   Car" is stored as "Red
      // Car".
      for (size_t i = 3; i < a.size(); ++i) value += (i > 3 ? " " : "") + a[i];
      store.setString(key, value);
      return;
    }
    if (a.size() != 4) throw ScriptError("expected: pref set KEY " + type + " VALUE");
    if (type == "int") {
      store.setInt(key, parseNumber<int>(a[3], "VALUE"));
    } else if (type == "float") {
      store.setFloat(key, parseFloat(a[3], "VALUE"));
    } else {
      throw ScriptError("pref type must be int, float or string, got '" + type + "'");
    }
  });
  addCommand("device", [this](const auto& a) {
    using engine::Device;
    // A form is picked by its first word together with the argument count, so a known word with a
    // wrong count ends at the usage message below.
    if (a.size() == 1 && a[0] == "links") {
      Json links = Json::array();
      for (const auto& l : Device::linkOpens()) links.push_back({{"url", l.url}, {"opened", l.opened}});
      print(Json{{"links", links}});
    } else if (a.size() == 1 && a[0] == "intents") {
      Json intents = Json::array();
      for (const auto& i : engine::sentIntents()) {
        intents.push_back({{"action", i.action}, {"type", i.type}, {"extras", i.extras}});
      }
      print(Json{{"intents", intents}});
    } else if (a.size() == 2 && a[0] == "link-fail") {
      if (a[1] != "on" && a[1] != "off") throw ScriptError("expected: device link-fail on|off");
      Device::setLinkFailure(a[1] == "on");
    } else if (a.size() == 2 && a[0] == "network") {
      if (a[1] != "on" && a[1] != "off") throw ScriptError("expected: device network on|off");
      Device::setInternetReachability(a[1] == "on" ? engine::NetworkReachability::ViaLocalArea
                                                   : engine::NetworkReachability::NotReachable);
    } else if (a.size() >= 2 && a[0] == "os") {
      std::string text;
      for (size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
      Device::setOperatingSystem(text);
    } else if (a.size() == 2 && a[0] == "memory") {
      Device::setSystemMemorySize(parseNumber<int>(a[1], "MB"));
    } else if (a.size() == 3 && a[0] == "screen") {
      int w = parseNumber<int>(a[1], "W"), h = parseNumber<int>(a[2], "H");
      if (w <= 0 || h <= 0) throw ScriptError("screen size must be positive");
      Device::setScreenSize(w, h);
    } else {
      throw ScriptError("expected: device network on|off, device os TEXT, device memory MB, device screen W H, "
                        "device links, device intents or device link-fail on|off");
    }
  });
  addCommand("screenshot", [this](const auto& a) {
    expectArgs(a, 1, "screenshot PATH");
    auto* render = engine::RenderSystem::current();
    if (!render) {
      // A script run has no window until the first screenshot asks for one.
      engine::gl::Window::drawOffscreenWithoutDisplay();
      try {
        // The engine takes ownership of the new render system; render only borrows it.
        render = &app_.engine().addSystem(std::make_unique<engine::RenderSystem>(engine::gl::Window::Options{}));
      } catch (const std::exception& e) {
        throw ScriptError(std::string("cannot take a screenshot: ") + e.what());
      }
    }
    try {
      render->screenshot(a[0]);
    } catch (const std::exception& e) {
      throw ScriptError(e.what());
    }
  });
  addCommand("log", [this](const auto& a) {
    expectArgs(a, 0, "log");
    print(Json{{"log", app_.engine().log().takeNew()}});
  });
}

}  // namespace game
