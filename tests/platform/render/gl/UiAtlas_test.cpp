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
