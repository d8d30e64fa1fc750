/*
 * Ties each built-in clip's name to its length, loop flag and render function, and turns such a
 * recipe into samples. A caller finds a recipe by name and hands it to synthesiseClip(), which
 * takes the size from frameCount() and the sound from addInto. The table is constant, so pointers
 * and spans into it stay valid for the whole run.
 */
#include "platform/audio/mix/Synthesiser.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/audio/mix/SynthClips.h"
#include "platform/audio/mix/SynthTools.h"

namespace engine::audio {

namespace {

// Both songs are eight bars of four beats.
constexpr double kMenuMusicSeconds = 8 * 4 * 60.0 / 120.0;
constexpr double kGameMusicSeconds = 8 * 4 * 60.0 / 132.0;

// A loop's length must suit the frequencies in its render function: skid wavers at 7 Hz, so 1.0 s
// holds seven whole wobbles, while 0.5 s would hold 3.5 and leave a seam.
constexpr std::array kRecipes{
    ClipRecipe{"engine", 0.5, true, synth::engine},
    ClipRecipe{"engine_off", 0.5, true, synth::engineOff},
    ClipRecipe{"idle", 1.0, true, synth::idle},
    ClipRecipe{"reverse", 0.5, true, synth::reverse},
    ClipRecipe{"wind", 3.0, true, synth::wind},
    ClipRecipe{"skid", 1.0, true, synth::skid},
    ClipRecipe{"brake", 1.0, true, synth::brake},
    ClipRecipe{"nitro", 1.0, true, synth::nitro},
    ClipRecipe{"nitro_blow", 1.2, false, synth::nitroBlow},
    ClipRecipe{"turbo", 1.0, true, synth::turbo},
    ClipRecipe{"crash", 1.2, false, synth::crash},
    ClipRecipe{"gear_shift", 0.25, false, synth::gearShift},
    ClipRecipe{"engine_start", 1.0, false, synth::engineStart},
    ClipRecipe{"click", 0.05, false, synth::click},
    ClipRecipe{"slider_tick", 0.03, false, synth::sliderTick},
    ClipRecipe{"jingle", 2.0, false, synth::jingle},
    ClipRecipe{"music_menu", kMenuMusicSeconds, true, synth::menuMusic},
    ClipRecipe{"music_game", kGameMusicSeconds, true, synth::gameMusic},
    ClipRecipe{"fire", 2.0, true, synth::fire},
    ClipRecipe{"chopper", 1.0, true, synth::chopper},
};

}  // namespace

std::size_t ClipRecipe::frameCount() const { return synth::framesOf(seconds); }

void ClipRecipe::render(std::span<float> out) const {
  std::fill(out.begin(), out.end(), 0.0f);
  addInto(out);
}

std::span<const ClipRecipe> builtInClipRecipes() { return kRecipes; }

const ClipRecipe* findClipRecipe(std::string_view name) {
  for (const ClipRecipe& recipe : kRecipes) {
    if (recipe.name == name) return &recipe;
  }
  return nullptr;
}

// Calls addInto directly, without the clearing that ClipRecipe::render() does first, so the buffer
// has to arrive zeroed.
AudioClip synthesiseClip(const ClipRecipe& recipe) {
  return AudioClip::render(std::string(recipe.name), recipe.frameCount(), recipe.loops,
                           [&recipe](std::span<float> out) { recipe.addInto(out); });
}

}  // namespace engine::audio
