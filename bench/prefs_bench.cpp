// The cost of saving preferences: what a write costs the writer thread, and what the
// frame that changed a preference pays.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFile.h"

namespace {

namespace fs = std::filesystem;
using engine::PrefEntry;
using engine::PrefType;

// About what a player's file holds after a few sessions: progress, settings, names.
std::vector<PrefEntry> typicalPrefs() {
  std::vector<PrefEntry> prefs;
  for (const char* key : {"level.unlocked", "level.current", "stars.total", "coins", "car.selected",
                          "sessions", "ads.watched", "controls.scheme"}) {
    // The size is read before the entry is added, so the values differ from key to key: 3 for the
    // first, 140 for the second, 277 for the third.
    prefs.push_back({key, PrefType::Int, static_cast<int>(prefs.size() * 137 + 3)});
  }
  for (const char* key : {"audio.music", "audio.effects", "steer.sensitivity", "camera.distance",
                          "best.level1", "best.level2", "best.level3"}) {
    // The size carries on from the eight ints, so these run from 0.801 to 1.401: fractions with
    // several digits to write out.
    prefs.push_back({key, PrefType::Float, 0.1f * static_cast<float>(prefs.size()) + 1e-3f});
  }
  for (const char* key : {"player.name", "car.paint", "language", "last.version", "promo.seen",
                          "ghost.level1", "device.id"}) {
    prefs.push_back({key, PrefType::String, std::string(key) + " value with some length"});
  }
  // The entries were added type by type; sorting mixes the types into one ascending order of keys,
  // starting with ads.watched.
  std::sort(prefs.begin(), prefs.end(), [](const PrefEntry& a, const PrefEntry& b) { return a.key < b.key; });
  return prefs;
}

// A new folder for one benchmark run, deleted with everything in it when the object goes out of
// scope. Whatever writes into it must be finished by then.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "stuntway-prefs-bench-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so pattern holds the real name afterwards. On
    // failure path_ stays empty.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    // The overload with an error code reports failure without throwing, which matters in a
    // destructor.
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

void BM_PrefsSerialize(benchmark::State& state) {
  const std::vector<PrefEntry> prefs = typicalPrefs();
  for (auto _ : state) benchmark::DoNotOptimize(engine::serializePrefs(prefs));
}
BENCHMARK(BM_PrefsSerialize)->Unit(benchmark::kMicrosecond);

// Serialise, temporary file, rename: the writer thread's whole job, with and without fsync.
void BM_PrefsWriteFile(benchmark::State& state) {
  // The benchmark's argument picks the mode: 0 writes without fsync, 1 with it.
  const auto durability = state.range(0) != 0 ? engine::Durability::Fsync : engine::Durability::NoFsync;
  const ScratchFolder folder;
  const fs::path file = folder.path() / "prefs.json";
  const std::vector<PrefEntry> prefs = typicalPrefs();
  for (auto _ : state) {
    // A value here means failure and carries the message; the run is then marked as skipped and
    // stops.
    if (const auto error = engine::writePrefsFile(file, prefs, durability)) {
      state.SkipWithError(error->c_str());
      break;
    }
  }
}
// Time spent waiting for the disk is not CPU time, so only real time shows what fsync costs.
BENCHMARK(BM_PrefsWriteFile)
    ->ArgName("fsync")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A frame that changes a preference: only the snapshot hand-off, never the disk.
void BM_PrefsFrameFlush(benchmark::State& state) {
  const ScratchFolder folder;
  // Declared after the folder, so the store is destroyed first, while its folder still exists.
  engine::PrefStore store(folder.path() / "prefs.json", nullptr);
  for (const PrefEntry& entry : typicalPrefs()) {
    // The type held by the entry chooses the setter; what is neither int nor float goes in as a
    // string.
    std::visit([&](const auto& value) {
      using T = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<T, int>) store.setInt(entry.key, value);
      else if constexpr (std::is_same_v<T, float>) store.setFloat(entry.key, value);
      else store.setString(entry.key, value);
    }, entry.value);
  }
  int frame = 0;
  for (auto _ : state) {
    // A new number each time, so every flush follows a real change. With the 22 typical entries
    // the store holds 23.
    store.setInt("frames", ++frame);
    store.flush();
  }
}
BENCHMARK(BM_PrefsFrameFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
