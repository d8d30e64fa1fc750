/*
 * Checks the icons that drawSprite() paints from a name, without reference pictures. The tests
 * look at properties a picture must have: it is neither faint nor a blob, keeps a margin, differs
 * from the others, and is grey where a tint is to colour it. spriteNames() supplies the names for
 * the general checks, while the named cases hold the set that must exist.
 */
#include "platform/render/gl/SpriteArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <string>

namespace engine::gl {
namespace {

constexpr int kSize = 64;

// The hash covers the pixel bytes but not the size, so it suits pictures of equal size.
// Multiplication wraps around in 64 bits, which is well defined for unsigned numbers.
std::uint64_t fingerprint(const Image& image) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (std::uint8_t byte : image.rgba) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

double coverage(const Image& image) {
  double sum = 0;
  // Alpha is the fourth byte of a pixel, so the walk starts at 3 and takes steps of 4. A half
  // transparent pixel counts as about a half. The image must not be empty, as the sum is divided
  // by its area.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) sum += image.rgba[i] / 255.0;
  return sum / (image.width * image.height);
}

TEST(SpriteArt, EveryNameDrawsItsOwnPicture) {
  std::map<std::uint64_t, std::string> seen;
  for (std::string_view name : spriteNames()) {
    SCOPED_TRACE(std::string(name));
    Image sprite = drawSprite(name, kSize);
    ASSERT_EQ(sprite.width, kSize);
    ASSERT_EQ(sprite.height, kSize);
    double covered = coverage(sprite);
    EXPECT_GT(covered, 0.1) << "too faint to read";
    EXPECT_LT(covered, 0.9) << "a blob, not an icon";
    // A margin all round: nothing touches the border rows and columns.
    for (int i = 0; i < kSize; ++i)
      for (const std::uint8_t* px : {sprite.pixel(i, 0), sprite.pixel(i, kSize - 1),
                                     sprite.pixel(0, i), sprite.pixel(kSize - 1, i)})
        ASSERT_LT(px[3], 64) << "touches the edge at " << i;
    // emplace() keeps an existing entry and returns it, so on a clash the message can name the
    // earlier sprite.
    auto [it, fresh] = seen.emplace(fingerprint(sprite), std::string(name));
    EXPECT_TRUE(fresh) << "looks the same as " << it->second;
  }
  // A name that can be drawn but is absent from spriteNames() fails here too, because its picture
  // was not recorded above.
  for (const char* name : {"lock", "star", "star_empty", "car0", "car1", "car2", "gas_pedal",
                           "brake_pedal", "arrow_left", "arrow_right", "pause", "home", "restart",
                           "next", "play", "settings", "exit", "circle", "speaker", "music", "ad"})
    EXPECT_EQ(seen.count(fingerprint(drawSprite(name, kSize))), 1u) << name;
}

TEST(SpriteArt, UnknownNamesAreRefused) {
  EXPECT_THROW(drawSprite("car3", kSize), std::invalid_argument);
  EXPECT_THROW(drawSprite("", kSize), std::invalid_argument);
}

TEST(SpriteArt, IconsAreWhiteSoATintColoursThem) {
  for (std::string_view name : spriteNames()) {
    // The cars are skipped because they carry their own paint and are not meant to be tinted.
    if (name.starts_with("car")) continue;
    SCOPED_TRACE(std::string(name));
    Image sprite = drawSprite(name, kSize);
    for (std::size_t i = 0; i < sprite.rgba.size(); i += 4) {
      const std::uint8_t* px = &sprite.rgba[i];
      // Premultiplied grey: red = green = blue, none above alpha.
      ASSERT_EQ(px[0], px[1]);
      ASSERT_EQ(px[1], px[2]);
      ASSERT_LE(px[0], px[3]);
    }
  }
}

TEST(SpriteArt, LeftArrowMirrorsTheRightOne) {
  Image left = drawSprite("arrow_left", kSize), right = drawSprite("arrow_right", kSize);
  // Counts pixels whose alpha differs by more than 2 of 255, which forgives rounding at smooth
  // edges. Column 0 is compared with column 63 of the other arrow.
  int differing = 0;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      differing += std::abs(left.pixel(x, y)[3] - right.pixel(kSize - 1 - x, y)[3]) > 2;
  EXPECT_EQ(differing, 0);
  // It points left: the wide head at the left end, the narrow shaft at the right.
  auto columnHeight = [&](int x) {
    int height = 0;
    // A pixel counts when it is more than half opaque, so faint edge pixels do not add to the
    // height.
    for (int y = 0; y < kSize; ++y) height += left.pixel(x, y)[3] > 128;
    return height;
  };
  // Skips the empty margins from both sides to find the arrow's own ends. The loops rely on at
  // least one column holding such a pixel.
  int first = 0, last = kSize - 1;
  while (columnHeight(first) == 0) ++first;
  while (columnHeight(last) == 0) --last;
  // Measures 10 columns in from each end, since the very tip of the head is narrow as well.
  EXPECT_GT(columnHeight(first + kSize / 6), columnHeight(last - kSize / 6));
}

TEST(SpriteArt, TheThreeCarsHaveDifferentPaint) {
  // The most common strongly coloured pixel of each car icon is its paint.
  auto paint = [](const Image& car) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (std::size_t i = 0; i < car.rgba.size(); i += 4) {
      const std::uint8_t* px = &car.rgba[i];
      int hi = std::max({px[0], px[1], px[2]}), lo = std::min({px[0], px[1], px[2]});
      // Half transparent edges and greys are left out. Dividing by 32 sorts a channel into 8
      // steps, so that slightly different shades of one paint, such as 200 and 210, are counted
      // together.
      if (px[3] == 255 && hi - lo > 120) ++counts[{px[0] / 32, px[1] / 32, px[2] / 32}];
    }
    // Needs at least one strongly coloured pixel, as the result of the search is read straight
    // away.
    return std::max_element(counts.begin(), counts.end(),
                            [](auto& a, auto& b) { return a.second < b.second; })
        ->first;
  };
  auto red = paint(drawSprite("car0", kSize)), blue = paint(drawSprite("car1", kSize)),
       yellow = paint(drawSprite("car2", kSize));
  EXPECT_NE(red, blue);
  EXPECT_NE(blue, yellow);
  EXPECT_NE(red, yellow);
}

}  // namespace
}  // namespace engine::gl
