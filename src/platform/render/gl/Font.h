// The UI typeface: DejaVu Sans Bold found through fontconfig, read with stb_truetype.
// Glyphs are baked once as signed-distance bitmaps, so one bake draws crisp text at any
// size. Layout and measuring are plain CPU work and need no GL context.
//
// Text is UTF-8; '\n' starts a new line. A character the font lacks draws as '?'.
// Vertical metrics: a line of text at pixel size S is S pixels tall (ascender to
// descender) and lines follow each other every lineHeight(S) pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/render/gl/RenderMath.h"

namespace engine::gl {

enum class Align { Left, Centre, Right };

class Font {
 public:
  // Pixel size the distance bitmaps are baked at, and how far (in those pixels) the
  // distance reaches outside a glyph's outline; outlines can be at most that thick.
  static constexpr float kBakeSize = 48;
  static constexpr int kSpread = 6;

  struct Glyph {
    char32_t codepoint = 0;
    int index = 0;           // glyph index in the font
    float advance = 0;       // at kBakeSize
    // Distance bitmap (0 = kSpread or more outside, 128 = on the outline, 255 inside),
    // with its offset from the pen position on the baseline at kBakeSize (y down).
    int width = 0, height = 0;
    float offsetX = 0, offsetY = 0;
    std::vector<std::uint8_t> distance;
  };

  // A glyph placed by layout(): its quad in pixels, relative to the text's anchor.
  struct Placed {
    int glyph;  // index into glyphs()
    float x0, y0, x1, y1;
  };

  // DejaVu Sans Bold, or DejaVu Sans when the bold face is missing, else any sans-serif
  // TrueType face; throws std::runtime_error when fontconfig finds none of them.
  static std::filesystem::path findUiFontFile();

  explicit Font(const std::filesystem::path& fontFile);  // throws std::runtime_error
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  // Frees the distance bitmaps once a texture holds them; sizes and metrics stay.
  void releaseDistanceBitmaps();
  float lineHeight(float pixelSize) const { return pixelSize * lineHeightFactor_; }
  float ascent(float pixelSize) const { return pixelSize * ascentFactor_; }

  // Width of the widest line and height of all lines (the last one S tall).
  Vec2 measure(std::string_view text, float pixelSize) const;
  // Glyph quads for `text` anchored at (0, 0): the anchor is the top of the first line,
  // at its left end, centre or right end by `align` (each line aligned on its own).
  void layout(std::string_view text, float pixelSize, Align align, std::vector<Placed>& out) const;

 private:
  int glyphFor(char32_t codepoint) const;  // index into glyphs_
  float lineWidth(const std::vector<int>& line, float scale) const;
  float kerning(int left, int right) const;  // at kBakeSize

  std::vector<Glyph> glyphs_;
  // Kerning of every pair of glyphs, in font units: left * glyphs_.size() + right.
  std::vector<std::int16_t> kerning_;
  float bakeScale_ = 1;  // font units to pixels at kBakeSize
  std::vector<int> asciiGlyph_;  // codepoint 0..127 -> index into glyphs_, or -1
  int fallbackGlyph_ = 0;
  float ascentFactor_ = 0.8f;
  float lineHeightFactor_ = 1.2f;
};

// Decodes the next UTF-8 character at `text[pos]`, moving `pos` past it; malformed bytes
// come out as U+FFFD.
char32_t nextCodepoint(std::string_view text, std::size_t& pos);

}  // namespace engine::gl
