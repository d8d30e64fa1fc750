/*
 * Checks finding and loading the UI font, decoding UTF-8, measuring text and placing glyphs. The
 * measuring and layout tests share one font from `uiFont()` and mostly compare one measurement
 * with another, so they need few fixed glyph widths. The layout test takes its expected edges from
 * `measure()`, which ties the two methods to the same line widths.
 */
#include "platform/render/gl/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine::gl {
namespace {

// One font for the whole file: baking the glyphs takes a moment.
const Font& uiFont() {
  // Made on the first call and kept until the program ends, so tests that don't need it can run
  // without loading it.
  static const std::unique_ptr<Font> font = std::make_unique<Font>(Font::findUiFontFile());
  return *font;
}

TEST(Font, FontconfigFindsDejaVuSansBold) {
  EXPECT_EQ(Font::findUiFontFile().filename(), "DejaVuSans-Bold.ttf");
}

TEST(Font, ReadingSomethingThatIsNotAFontSaysWhichFile) {
  try {
    // This file can be opened and read but holds plain text, so the error comes from parsing it;
    // the missing path further down fails at opening.
    Font font("/proc/self/status");
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/proc/self/status"), std::string::npos) << e.what();
  }
  EXPECT_THROW(Font("/no/such/font.ttf"), std::runtime_error);
}

TEST(Font, DecodesUtf8) {
  struct Case {
    const char* what;
    std::string_view text;
    std::u32string expected;
  };
  const Case cases[] = {
      {"ascii", "Go!", U"Go!"},
      {"two-byte", "\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"three-byte", "\xE2\x98\x85", U"\u2605"},
      {"four-byte", "\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"stray continuation byte", "a\x80" "b", U"a\uFFFDb"},
      {"cut short at the end", "a\xE2\x98", U"a\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::u32string decoded;
    // `nextCodepoint` moves `pos` forward itself. It has to do so for broken bytes too, or this
    // loop would not end. In the stray byte case, \x80 gives one U+FFFD and the b after it is
    // still read.
    for (std::size_t pos = 0; pos < c.text.size();) decoded += nextCodepoint(c.text, pos);
    EXPECT_EQ(decoded, c.expected);
  }
}

TEST(Font, KernsPairsInTheirOrder) {
  const Font& font = uiFont();
  auto kerning = [&](const char* pair) {
    const std::string text(pair);
    // The pair's width less the widths of its two letters measured alone leaves just the kerning
    // between them; a negative result means they move closer.
    return font.measure(text, 48).x - font.measure(text.substr(0, 1), 48).x - font.measure(text.substr(1), 48).x;
  };
  EXPECT_LT(kerning("To"), -1) << "an o tucks under a T's bar";
  EXPECT_NEAR(kerning("oT"), 0, 0.01) << "but a T after an o keeps its distance";
  EXPECT_LT(kerning("AV"), -1);
}

TEST(Font, MeasuresLinesInPixels) {
  const Font& font = uiFont();
  EXPECT_EQ(font.measure("", 32).x, 0);
  Vec2 one = font.measure("Stunt", 32);
  EXPECT_GT(one.x, 32 * 2) << "five bold letters are wider than two em";
  EXPECT_FLOAT_EQ(one.y, 32);
  Vec2 twice = font.measure("Stunt", 64);
  EXPECT_NEAR(twice.x, one.x * 2, 0.01f) << "width scales with the pixel size";
  EXPECT_GT(font.measure("WWW", 20).x, font.measure("iii", 20).x);
  Vec2 lines = font.measure("Stunt\nStuntway", 32);
  EXPECT_FLOAT_EQ(lines.x, font.measure("Stuntway", 32).x) << "the widest line";
  // The last line adds the pixel size, not a full line height: two lines at 32 are `lineHeight(32)
  // + 32` high.
  EXPECT_FLOAT_EQ(lines.y, font.lineHeight(32) + 32);
  EXPECT_GE(font.lineHeight(32), 32);
}

TEST(Font, MissingCharactersTakeTheQuestionMarksPlace) {
  const Font& font = uiFont();
  EXPECT_FLOAT_EQ(font.measure("a\U0001F697b", 30).x, font.measure("a?b", 30).x);
}

TEST(Font, LayoutAlignsEachLineToTheAnchor) {
  const Font& font = uiFont();
  const std::string_view text = "LEVEL 12\nGo";
  const float size = 40;
  auto extent = [&](Align align) {
    std::vector<Font::Placed> placed;
    font.layout(text, size, align, placed);
    // LEVEL, 12 and Go give 5 + 2 + 2 = 9 glyphs; the space and the line break give none.
    EXPECT_EQ(placed.size(), 9u) << "every visible glyph, no quad for the space";
    // The bounds start inside out, so the first glyph sets all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    for (const Font::Placed& p : placed) {
      left = std::min(left, p.x0);
      right = std::max(right, p.x1);
      top = std::min(top, p.y0);
      bottom = std::max(bottom, p.y1);
    }
    return std::array<float, 4>{left, right, top, bottom};
  };
  const float width = font.measure(text, size).x;
  auto left = extent(Align::Left), centre = extent(Align::Centre), right = extent(Align::Right);
  // Glyph bitmaps reach a few pixels past the pen (their distance margin): allow for it.
  const float margin = Font::kSpread * size / Font::kBakeSize + 1;
  // The anchor is at x = 0: left-aligned text runs from 0 to `width`, centred text reaches half of
  // it to each side, and right-aligned text ends at 0. The wider first line sets these edges.
  EXPECT_NEAR(left[0], 0, margin);
  EXPECT_NEAR(left[1], width, margin);
  EXPECT_NEAR(centre[0], -width / 2, margin);
  EXPECT_NEAR(centre[1], width / 2, margin);
  EXPECT_NEAR(right[0], -width, margin);
  EXPECT_NEAR(right[1], 0, margin);
  EXPECT_GT(left[2], -margin) << "the anchor is the top of the first line";
  EXPECT_LT(left[3], font.lineHeight(size) + size + margin);
}

}  // namespace
}  // namespace engine::gl
