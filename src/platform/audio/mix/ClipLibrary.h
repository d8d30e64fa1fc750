#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/mix/AudioClip.h"
#include "platform/audio/mix/Synthesiser.h"

namespace engine::audio {

// The built-in clips by name. A clip is synthesised the first time it is asked for and
// then kept, unchanged, for the library's lifetime, so a pointer handed out stays valid
// as long as the library does. The songs are the exception: each takes over a megabyte
// and only one plays at a time, so forgetUnplayed() lets one go once nothing plays it,
// and it is made again when next asked for.
class ClipLibrary {
 public:
  // Clips up to this long are kept for good; longer ones (the songs) only while played.
  static constexpr double kKeptSeconds = 5.0;

  ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // nullptr for a name that is not a built-in clip.
  const AudioClip* find(std::string_view name) const;
  // Like find(), but a clip longer than kKeptSeconds that is not made yet is made on
  // another thread, and this answers nullptr until it is ready: a song (some 35 ms to
  // make) never holds up a frame.
  const AudioClip* findWithoutWaiting(std::string_view name) const;

  // Synthesises every clip now (about 0.2 s in all, most of it the two songs), so a
  // loading screen can pay for it instead of the first frame that needs a sound.
  void synthesiseAll() const;

  // Frees each clip longer than kKeptSeconds that `playing` says nothing plays. Its
  // pointer is then invalid: only the owner of every voice can tell it is safe.
  void forgetUnplayed(const std::function<bool(const AudioClip&)>& playing) const;

  // The samples of every clip held now.
  std::size_t bytes() const;

  // One library for the whole process. The clips never change, so sharing them
  // between engines leaks no state; the library is never destroyed, so a voice still
  // sounding on the audio thread at exit never reads a freed clip.
  static const ClipLibrary& shared();

 private:
  const ClipRecipe* slotRecipe(std::string_view name, std::size_t& slot) const;
  const AudioClip* madeNow(std::size_t slot) const;  // with mutex_ held

  mutable std::mutex mutex_;
  // One slot per built-in recipe: the clip, or the thread making it.
  mutable std::vector<std::unique_ptr<const AudioClip>> clips_;
  mutable std::vector<std::future<std::unique_ptr<const AudioClip>>> making_;
};

}  // namespace engine::audio
