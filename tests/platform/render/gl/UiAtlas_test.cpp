#include "platform/render/gl/UiAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/SpriteArt.h"

namespace engine::gl {
namespace {

struct Texels {
  int x0, y0, x1, y1;
};

Texels texels(const AtlasRegion& r, const Image& image) {
  return {static_cast<int>(std::lround(r.u0 * image.width)), static_cast<int>(std::lround(r.v0 * image.height)),
          static_cast<int>(std::lround(r.u1 * image.width)), static_cast<int>(std::lround(r.v1 * image.height))};
}

TEST(UiAtlas, EverySpriteAndGlyphHasItsOwnPlaceWithRoomForMipmaps) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  const Image& image = atlas.image();
  std::vector<Texels> regions;
  for (std::string_view name : spriteNames()) {
    auto region = atlas.sprite(name);
    ASSERT_TRUE(region.has_value()) << name;
    regions.push_back(texels(*region, image));
  }
  for (std::size_t i = 0; i < font.glyphs().size(); ++i)
    if (font.glyphs()[i].width > 0) regions.push_back(texels(atlas.glyph(static_cast<int>(i)), image));
  EXPECT_FALSE(atlas.sprite("no_such_sprite").has_value());

  EXPECT_EQ(image.height % (1 << (UiAtlas::kMipLevels - 1)), 0) << "every mipmap level halves exactly";
  const int gap = std::min(UiAtlas::kSpriteGap, UiAtlas::kGlyphGap);
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const Texels& a = regions[i];
    ASSERT_GE(a.x0, 0);
    ASSERT_GE(a.y0, 0);
    ASSERT_LE(a.x1, image.width);
    ASSERT_LE(a.y1, image.height);
    for (std::size_t j = i + 1; j < regions.size(); ++j) {
      const Texels& b = regions[j];
      bool apart = a.x1 + gap <= b.x0 || b.x1 + gap <= a.x0 || a.y1 + gap <= b.y0 || b.y1 + gap <= a.y0;
      ASSERT_TRUE(apart) << "regions " << i << " and " << j << " touch";
    }
  }
}

TEST(UiAtlas, SpriteContentHoldsEveryColouredTexelWithRoomForMipmaps) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  const Image& image = atlas.image();
  const int size = UiAtlas::kSpriteSize;
  const int spread = 2 << (UiAtlas::kMipLevels - 1);  // the coarsest level's filter reach
  int trimmed = 0;
  for (std::string_view name : spriteNames()) {
    const Texels square = texels(*atlas.sprite(name), image);
    const SpriteContent content = *atlas.spriteContent(name);
    const Texels c = texels(content.region, image);
    EXPECT_EQ(c.x0 - square.x0, std::lround(content.x0 * size)) << name << ": region and fraction agree";
    EXPECT_EQ(c.y1 - square.y0, std::lround(content.y1 * size)) << name;
    // Each coloured texel lies `spread` inside the content, unless the content reaches the
    // square's own edge there.
    auto roomy = [&](int v, int lo, int hi, int squareLo, int squareHi) {
      return (v - spread >= lo || lo == squareLo) && (v + 1 + spread <= hi || hi == squareHi);
    };
    for (int y = square.y0; y < square.y1; ++y)
      for (int x = square.x0; x < square.x1; ++x) {
        if (image.pixel(x, y)[3] == 0) continue;
        ASSERT_TRUE(roomy(x, c.x0, c.x1, square.x0, square.x1) && roomy(y, c.y0, c.y1, square.y0, square.y1))
            << name << ": coloured texel " << x - square.x0 << "," << y - square.y0 << " too near the content's edge";
      }
    trimmed += (c.x1 - c.x0) * (c.y1 - c.y0) < size * size;
  }
  EXPECT_GT(trimmed, 0) << "some sprites leave part of their square empty";
}

TEST(UiAtlas, HoldsTheSpritePicturesAndGlyphDistances) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  const Image& image = atlas.image();
  Image star = drawSprite("star", UiAtlas::kSpriteSize);
  Texels r = texels(*atlas.sprite("star"), image);
  EXPECT_EQ(r.x1 - r.x0, UiAtlas::kSpriteSize);
  EXPECT_EQ(std::vector<std::uint8_t>(image.pixel(r.x0, r.y0 + 100), image.pixel(r.x0, r.y0 + 100) + 4 * UiAtlas::kSpriteSize),
            std::vector<std::uint8_t>(star.pixel(0, 100), star.pixel(0, 100) + 4 * UiAtlas::kSpriteSize));

  // The middle of an 'l' stroke is inside the glyph: distance above the outline value.
  int glyph = -1;
  for (std::size_t i = 0; i < font.glyphs().size(); ++i)
    if (font.glyphs()[i].codepoint == U'l') glyph = static_cast<int>(i);
  ASSERT_GE(glyph, 0);
  Texels l = texels(atlas.glyph(glyph), image);
  const std::uint8_t* middle = image.pixel((l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2);
  EXPECT_GT(middle[3], 128);
  EXPECT_EQ(middle[0], 255) << "glyph texels are white";
  EXPECT_LT(image.pixel(l.x0, l.y0)[3], 128) << "the corner is outside the stroke";
}

}  // namespace
}  // namespace engine::gl
