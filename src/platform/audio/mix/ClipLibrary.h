#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/audio/mix/AudioClip.h"
#include "platform/audio/mix/Synthesiser.h"

namespace engine::audio {

// The built-in clips by name. A clip is synthesised the first time it is asked for and
// then kept, unchanged, for the library's lifetime, so a pointer handed out stays valid
// as long as the library does.
class ClipLibrary {
 public:
  ClipLibrary();
  ClipLibrary(const ClipLibrary&) = delete;
  ClipLibrary& operator=(const ClipLibrary&) = delete;

  // nullptr for a name that is not a built-in clip.
  const AudioClip* find(std::string_view name) const;

  // Synthesises every clip now (about 0.2 s in all, most of it the two songs), so a
  // loading screen can pay for it instead of the first frame that needs a sound.
  void synthesiseAll() const;

  // The samples of every clip made so far.
  std::size_t bytes() const;

  // One library for the whole process. The clips never change, so sharing them
  // between engines leaks no state; the library is never destroyed, so a voice still
  // sounding on the audio thread at exit never reads a freed clip.
  static const ClipLibrary& shared();

 private:
  mutable std::mutex mutex_;
  mutable std::vector<std::unique_ptr<const AudioClip>> clips_;  // one slot per built-in recipe
};

}  // namespace engine::audio
