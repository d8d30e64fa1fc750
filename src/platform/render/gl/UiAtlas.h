// One texture for everything the UI draws from: the named sprites (premultiplied colour)
// and the font's glyphs (white, distance in alpha). One texture means the whole UI can be
// a single draw call. Built on the CPU; Renderer2D uploads it.
#pragma once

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

class UiAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kSpriteSize = 192;  // sprites are drawn smaller than this, not larger
  // Empty texels between regions, so that the smaller mipmap levels do not bleed.
  static constexpr int kSpriteGap = 8;
  static constexpr int kGlyphGap = 4;
  static constexpr int kMipLevels = 4;

  explicit UiAtlas(const Font& font);

  const Image& image() const { return image_; }
  // Hands the picture to whoever uploads it (the regions stay valid): a second copy of
  // the largest texture would only take memory.
  Image releaseImage() { return std::move(image_); }
  std::optional<AtlasRegion> sprite(std::string_view name) const;
  std::optional<SpriteContent> spriteContent(std::string_view name) const;
  const AtlasRegion& glyph(int glyph) const { return glyphs_[glyph]; }  // Font::glyphs() index

 private:
  Image image_;
  struct Sprite {
    std::string_view name;
    AtlasRegion region;
    SpriteContent content;
  };
  std::vector<Sprite> sprites_;
  std::vector<AtlasRegion> glyphs_;
};

}  // namespace engine::gl
