// The pictures the UI draws from, in three textures: the named sprites with colour
// (premultiplied), the sprites drawn in white alone (one channel: how opaque a texel is,
// which a white premultiplied texel repeats in all four), and the font's glyphs (one
// channel of distance). Most sprites are white icons tinted where they are drawn, and text
// never has colour in its texels, so the one-channel sheets take a quarter of the memory
// they would in colour and look the same. Built on the CPU; Renderer2D uploads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/gl/Font.h"
#include "platform/render/gl/Image.h"

namespace engine::gl {

struct AtlasRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // texture coordinates, v = 0 at the top row
};

// Where a sprite has any colour at all, at every mipmap level: the part of its square
// worth drawing, as a region of its sheet and as the fraction of the square it covers
// (0..1, y down). Quads cut to it shade no empty texels.
struct SpriteContent {
  AtlasRegion region;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
  bool white = false;  // on the white sheet rather than the colour one
};

// A picture of one channel per texel, rows top to bottom.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> texels;

  GreyImage() = default;
  GreyImage(int w, int h) : width(w), height(h), texels(static_cast<std::size_t>(w) * h, 0) {}
  std::uint8_t& at(int x, int y) { return texels[static_cast<std::size_t>(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
};

class UiAtlas {
 public:
  static constexpr int kMaxWidth = 2048;
  static constexpr int kSpriteSize = 192;  // sprites are drawn smaller than this, not larger
  // Empty texels between regions, so that the smaller mipmap levels do not bleed.
  static constexpr int kSpriteGap = 8;
  static constexpr int kGlyphGap = 4;
  static constexpr int kMipLevels = 4;

  explicit UiAtlas(const Font& font);

  const Image& colourSpriteImage() const { return colourSprites_; }
  const GreyImage& whiteSpriteImage() const { return whiteSprites_; }
  const GreyImage& glyphImage() const { return glyphImage_; }
  // Hand the pictures to whoever uploads them (the regions stay valid): second copies of
  // the textures would only take memory.
  Image releaseColourSpriteImage() { return std::move(colourSprites_); }
  GreyImage releaseWhiteSpriteImage() { return std::move(whiteSprites_); }
  GreyImage releaseGlyphImage() { return std::move(glyphImage_); }
  // Regions of the sprite's sheet (SpriteContent::white says which).
  std::optional<AtlasRegion> sprite(std::string_view name) const;
  std::optional<SpriteContent> spriteContent(std::string_view name) const;
  // A region of the glyph image, by Font::glyphs() index.
  const AtlasRegion& glyph(int glyph) const { return glyphs_[glyph]; }

 private:
  Image colourSprites_;
  GreyImage whiteSprites_;
  GreyImage glyphImage_;
  struct Sprite {
    std::string_view name;
    AtlasRegion region;
    SpriteContent content;
  };
  std::vector<Sprite> sprites_;
  std::vector<AtlasRegion> glyphs_;
};

}  // namespace engine::gl
