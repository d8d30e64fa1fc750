/*
 * Renders the built-in recipes and measures the sound itself, not how it was made. The floats are
 * rendered once and shared between tests, matched to their recipes by index, so that list must
 * keep its order. Together the checks cover length, level, clean loop points, silent ends and
 * repeatable output, the qualities that mixing and clip storage build on.
 */
#include "platform/audio/mix/Synthesiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace engine::audio {
namespace {

// Lengths are given as a range, so a sound can be reworked without touching the test as long as it
// stays usable.
struct ExpectedClip {
  const char* name;
  bool loops;
  double minSeconds;
  double maxSeconds;
};

// What the game's sound sources ask for.
constexpr ExpectedClip kExpected[] = {
    {"engine", true, 0.2, 2.0},        {"engine_off", true, 0.2, 2.0},  {"idle", true, 0.2, 2.0},
    {"reverse", true, 0.2, 2.0},       {"wind", true, 1.0, 5.0},        {"skid", true, 0.5, 3.0},
    {"brake", true, 0.5, 3.0},         {"nitro", true, 0.5, 3.0},       {"nitro_blow", false, 0.5, 2.0},
    {"turbo", true, 0.5, 3.0},         {"crash", false, 0.5, 2.0},      {"gear_shift", false, 0.1, 0.5},
    {"engine_start", false, 0.5, 2.0}, {"click", false, 0.01, 0.15},    {"slider_tick", false, 0.01, 0.1},
    {"jingle", false, 1.5, 2.5},       {"music_menu", true, 8.0, 16.0}, {"music_game", true, 8.0, 16.0},
    {"fire", true, 1.0, 4.0},
};

std::vector<float> render(const ClipRecipe& recipe) {
  // The size must be set first: the recipe writes into the span it is given and cannot make it
  // longer.
  std::vector<float> samples(recipe.frameCount());
  recipe.render(samples);
  return samples;
}

// Every recipe rendered once for the whole suite: the songs take a moment.
const std::vector<std::vector<float>>& rendered() {
  // Filled in recipe order on the first call, so entry c belongs to builtInClipRecipes()[c].
  static const auto all = [] {
    std::vector<std::vector<float>> out;
    for (const ClipRecipe& recipe : builtInClipRecipes()) out.push_back(render(recipe));
    return out;
  }();
  return all;
}

// Valid only for a pointer into the built-in list, such as a non-null result of findClipRecipe();
// the distance from the start of the list is the index.
std::size_t indexOf(const ClipRecipe* recipe) { return static_cast<std::size_t>(recipe - builtInClipRecipes().data()); }

TEST(Synthesiser, HasEveryClipTheGameAsksForWithItsLengthAndLooping) {
  for (const ExpectedClip& expected : kExpected) {
    SCOPED_TRACE(expected.name);
    const ClipRecipe* recipe = findClipRecipe(expected.name);
    ASSERT_NE(recipe, nullptr);
    EXPECT_EQ(recipe->loops, expected.loops);
    EXPECT_GE(recipe->seconds, expected.minSeconds);
    EXPECT_LE(recipe->seconds, expected.maxSeconds);
    // A clip holds whole frames, so its true length may differ from the stated seconds by up to
    // one frame.
    EXPECT_NEAR(static_cast<double>(rendered()[indexOf(recipe)].size()) / kSampleRate, recipe->seconds,
                1.0 / kSampleRate);
  }
  const AudioClip click = synthesiseClip(*findClipRecipe("click"));
  EXPECT_EQ(click.name, "click");
  EXPECT_FALSE(click.loopsByDefault);
  // A synthesised clip must be the recipe's plain render turned into 16-bit samples, with nothing
  // done in between.
  EXPECT_EQ(click.samples, AudioClip::fromFloats("click", rendered()[indexOf(findClipRecipe("click"))], false).samples);
}

TEST(Synthesiser, NamesAreUniqueAndUnknownNamesHaveNoRecipe) {
  std::set<std::string_view> names;
  // The insert fails on a repeated name. Lookup by name gives one recipe, so a second one under
  // that name could not be reached.
  for (const ClipRecipe& recipe : builtInClipRecipes()) EXPECT_TRUE(names.insert(recipe.name).second) << recipe.name;
  for (const char* unknown : {"", "Engine", "engine ", "music", "no_such_clip"}) {
    EXPECT_EQ(findClipRecipe(unknown), nullptr) << '"' << unknown << '"';
  }
}

TEST(Synthesiser, EveryClipIsAudibleFiniteAndWithinFullScale) {
  const auto recipes = builtInClipRecipes();
  for (std::size_t c = 0; c < recipes.size(); ++c) {
    SCOPED_TRACE(std::string(recipes[c].name));
    const std::vector<float>& samples = rendered()[c];
    double energy = 0.0;
    float peak = 0.0f;
    for (float s : samples) {
      // Checked before the peak, because std::max(peak, NaN) returns peak and would hide a broken
      // sample.
      ASSERT_TRUE(std::isfinite(s));
      energy += static_cast<double>(s) * s;
      peak = std::max(peak, std::abs(s));
    }
    // The root mean square catches clips that are nearly silent apart from one loud spike, which
    // the peak alone would let through.
    EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.01);
    EXPECT_GT(peak, 0.2f);
    // Anything louder would be flattened at full scale when the clip is stored.
    EXPECT_LE(peak, 1.0f);
  }
}

// A loop clicks when the step from its last sample back to its first is bigger than
// anything the sound does around that point.
TEST(Synthesiser, LoopsRunOnFromTheirEndIntoTheirStart) {
  const auto recipes = builtInClipRecipes();
  const std::size_t around = kSampleRate / 100;  // 10 ms each side
  for (std::size_t c = 0; c < recipes.size(); ++c) {
    if (!recipes[c].loops) continue;
    SCOPED_TRACE(std::string(recipes[c].name));
    const std::vector<float>& s = rendered()[c];
    const std::size_t n = s.size();
    // Keeps the two stretches apart and the unsigned index n - k - 1 from going below zero; with
    // 441 frames a side the loop must exceed 882.
    ASSERT_GT(n, 2 * around);
    float biggestNearbyStep = 0.0f;
    for (std::size_t k = 1; k < around; ++k) {
      biggestNearbyStep = std::max({biggestNearbyStep, std::abs(s[k] - s[k - 1]), std::abs(s[n - k] - s[n - k - 1])});
    }
    // The seam may be half as big again as the largest step nearby: if that is 0.04, up to 0.06
    // passes.
    EXPECT_LE(std::abs(s.front() - s.back()), 1.5f * biggestNearbyStep);
  }
}

TEST(Synthesiser, OneShotsStartAndEndInSilence) {
  const auto recipes = builtInClipRecipes();
  for (std::size_t c = 0; c < recipes.size(); ++c) {
    if (recipes[c].loops) continue;
    SCOPED_TRACE(std::string(recipes[c].name));
    // The mixer starts a voice at its full volume, so a clip that began away from zero would
    // click.
    EXPECT_LT(std::abs(rendered()[c].front()), 0.01f);
    EXPECT_LT(std::abs(rendered()[c].back()), 0.01f);
  }
}

TEST(Synthesiser, SameRecipeGivesTheSameSamplesWhateverTheBufferHeld) {
  const auto recipes = builtInClipRecipes();
  for (std::size_t c = 0; c < recipes.size(); ++c) {
    SCOPED_TRACE(std::string(recipes[c].name));
    // rendered() starts from zeros and this buffer from 0.25, so a recipe that adds to what it
    // finds, or carries state over from an earlier run, gives different samples.
    std::vector<float> again(recipes[c].frameCount(), 0.25f);
    recipes[c].render(again);
    EXPECT_TRUE(again == rendered()[c]);
  }
}

}  // namespace
}  // namespace engine::audio
