// The pictures the UI draws from, in two textures: the named sprites (premultiplied
// colour) and the font's glyphs (one channel of distance). Text never needs colour in its
// texels, so its sheet takes a quarter of the memory it would as colour, and a text quad
// is always drawn by a call of its own anyway. Built on the CPU; Renderer2D uploads them.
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
// worth drawing, as a region of the atlas and as the fraction of the square it covers
// (0..1, y down). Quads cut to it shade no empty texels.
struct SpriteContent {
  AtlasRegion region;
  float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

// A one-channel picture, rows top to bottom.
struct DistanceImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> texels;

  DistanceImage() = default;
  DistanceImage(int w, int h) : width(w), height(h), texels(static_cast<std::size_t>(w) * h, 0) {}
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

  const Image& spriteImage() const { return spriteImage_; }
  const DistanceImage& glyphImage() const { return glyphImage_; }
  // Hand the pictures to whoever uploads them (the regions stay valid): second copies of
  // the largest textures would only take memory.
  Image releaseSpriteImage() { return std::move(spriteImage_); }
  DistanceImage releaseGlyphImage() { return std::move(glyphImage_); }
  // Regions of the sprite image.
  std::optional<AtlasRegion> sprite(std::string_view name) const;
  std::optional<SpriteContent> spriteContent(std::string_view name) const;
  // A region of the glyph image, by Font::glyphs() index.
  const AtlasRegion& glyph(int glyph) const { return glyphs_[glyph]; }

 private:
  Image spriteImage_;
  DistanceImage glyphImage_;
  struct Sprite {
    std::string_view name;
    AtlasRegion region;
    SpriteContent content;
  };
  std::vector<Sprite> sprites_;
  std::vector<AtlasRegion> glyphs_;
};

}  // namespace engine::gl
