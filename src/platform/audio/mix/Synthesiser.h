#pragma once

// The game ships no sound files: every clip is synthesised from a recipe the first time
// the clip library is asked for it. A recipe depends on nothing but the buffer it fills
// (noise comes from fixed seeds), so it gives the same sound on every run.

#include <cstddef>
#include <span>
#include <string_view>

#include "platform/audio/mix/AudioClip.h"

namespace engine::audio {

struct ClipRecipe {
  std::string_view name;
  double seconds;
  bool loops;
  void (*addInto)(std::span<float> silence);  // adds the sound into a zeroed buffer

  std::size_t frameCount() const;
  // Overwrites `out`, which should hold frameCount() samples: loops are made to
  // repeat seamlessly at exactly that length.
  void render(std::span<float> out) const;
};

// The engine loop's fundamental at pitch 1: the firing rate of a four-cylinder
// four-stroke engine at 2400 RPM. A car that wants its engine note to follow its RPM
// sets the voice's pitch to rpm / kEngineClipRpm.
inline constexpr double kEngineClipHz = 80.0;
inline constexpr double kEngineClipRpm = 2400.0;

// Every clip the game can ask for, in a fixed order.
std::span<const ClipRecipe> builtInClipRecipes();

// nullptr for a name that is not a built-in clip.
const ClipRecipe* findClipRecipe(std::string_view name);

AudioClip synthesiseClip(const ClipRecipe& recipe);

}  // namespace engine::audio
