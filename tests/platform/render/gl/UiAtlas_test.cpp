/*
 * Checks how sprites and glyphs are packed into the pictures the user interface draws from. A
 * UiAtlas is built from a font and holds three pictures: a colour sheet, a sheet of opacity for
 * sprites drawn in pure white, and the glyph distances. The tests turn its regions, given as
 * fractions, back into whole texels, then check that these lie apart, that trimmed content leaves
 * room for mipmaps, and that the texels match what drawSprite() and the font deliver.
 */
#include "platform/render/gl/UiAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/gl/SpriteArt.h"

namespace engine::gl {
namespace {

// The far ends x1 and y1 are exclusive, so x1 - x0 is the width.
struct Texels {
  int x0, y0, x1, y1;
};

Texels texels(const AtlasRegion& r, int width, int height) {
  // Rounds instead of cutting off: a fraction times the size may come out just below the whole
  // number, and 127.9999 must give 128, not 127.
  return {static_cast<int>(std::lround(r.u0 * width)), static_cast<int>(std::lround(r.v0 * height)),
          static_cast<int>(std::lround(r.u1 * width)), static_cast<int>(std::lround(r.v1 * height))};
}
Texels texels(const AtlasRegion& r, const GreyImage& image) { return texels(r, image.width, image.height); }

// How opaque a texel of the sprite's sheet is.
std::uint8_t opacity(const UiAtlas& atlas, bool white, int x, int y) {
  // The white sheet stores a single byte per texel, the opacity itself; in the colour sheet it is
  // the fourth byte.
  return white ? atlas.whiteSpriteImage().at(x, y) : atlas.colourSpriteImage().pixel(x, y)[3];
}
// The size of the sprite's sheet.
std::pair<int, int> sheetSize(const UiAtlas& atlas, bool white) {
  if (white) return {atlas.whiteSpriteImage().width, atlas.whiteSpriteImage().height};
  return {atlas.colourSpriteImage().width, atlas.colourSpriteImage().height};
}

// Regions of one picture: inside it, apart from each other by `gap`, and the picture's
// sides halve exactly at every mipmap level.
void expectApartInside(const std::vector<Texels>& regions, int width, int height, int gap, const char* picture) {
  // Each level halves the size, so with four levels the sides would have to be multiples of 8. A
  // side that halves unevenly would shift the regions against their texels in the coarser levels.
  const int step = 1 << (UiAtlas::kMipLevels - 1);
  EXPECT_EQ(width % step, 0) << picture << ": every mipmap level halves exactly";
  EXPECT_EQ(height % step, 0) << picture;
  for (std::size_t i = 0; i < regions.size(); ++i) {
    const Texels& a = regions[i];
    ASSERT_GE(a.x0, 0) << picture;
    ASSERT_GE(a.y0, 0) << picture;
    ASSERT_LE(a.x1, width) << picture;
    ASSERT_LE(a.y1, height) << picture;
    for (std::size_t j = i + 1; j < regions.size(); ++j) {
      const Texels& b = regions[j];
      // A clear gap on one side is enough. With a gap of 4, a region ending at 10 and another
      // starting at 14 are apart; starting at 13 they are not. Without the gap, coarser levels
      // would blend neighbours into each other.
      bool apart = a.x1 + gap <= b.x0 || b.x1 + gap <= a.x0 || a.y1 + gap <= b.y0 || b.y1 + gap <= a.y0;
      ASSERT_TRUE(apart) << picture << ": regions " << i << " and " << j << " touch";
    }
  }
}

TEST(UiAtlas, EverySpriteAndGlyphHasItsOwnPlaceWithRoomForMipmaps) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  const int cell = UiAtlas::kSpriteSize + UiAtlas::kSpriteGap;
  const int step = 1 << (UiAtlas::kMipLevels - 1);
  for (bool white : {false, true}) {
    SCOPED_TRACE(white ? "white sprites" : "colour sprites");
    const auto [width, height] = sheetSize(atlas, white);
    std::vector<Texels> regions;
    for (std::string_view name : spriteNames()) {
      auto region = atlas.sprite(name);
      ASSERT_TRUE(region.has_value()) << name;
      // A sprite belongs to one of the two sheets, and its region is a fraction of that sheet, so
      // it must be scaled by that sheet's size. The other pass of the loop picks up the rest.
      if (atlas.spriteContent(name)->white == white) regions.push_back(texels(*region, width, height));
    }
    EXPECT_FALSE(regions.empty());
    expectApartInside(regions, width, height, UiAtlas::kSpriteGap, "sprites");
    // No row or column of squares is left empty.
    EXPECT_LE(width * height, (static_cast<int>(regions.size()) + 1) * cell * cell + step * 2 * cell);
  }
  EXPECT_FALSE(atlas.sprite("no_such_sprite").has_value());

  const GreyImage& glyphImage = atlas.glyphImage();
  std::vector<Texels> regions;
  // Glyphs without width, as a space may be, have no texels to keep apart. The index into the
  // font's list is also the index the atlas uses.
  for (std::size_t i = 0; i < font.glyphs().size(); ++i)
    if (font.glyphs()[i].width > 0) regions.push_back(texels(atlas.glyph(static_cast<int>(i)), glyphImage));
  expectApartInside(regions, glyphImage.width, glyphImage.height, UiAtlas::kGlyphGap, "glyphs");
}

TEST(UiAtlas, SpriteContentHoldsEveryColouredTexelWithRoomForMipmaps) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  const int size = UiAtlas::kSpriteSize;
  // With four levels this would be 16, two texels of the coarsest level at 8 each. Colour can
  // bleed that far when the sprite is drawn small.
  const int spread = 2 << (UiAtlas::kMipLevels - 1);  // the coarsest level's filter reach
  int trimmed = 0;
  for (std::string_view name : spriteNames()) {
    const SpriteContent content = *atlas.spriteContent(name);
    const auto [width, height] = sheetSize(atlas, content.white);
    const Texels square = texels(*atlas.sprite(name), width, height);
    const Texels c = texels(content.region, width, height);
    // The content is given twice, as a region of the sheet and as fractions of the sprite's
    // square. Drawing would stretch or shift the picture if the two disagreed.
    EXPECT_EQ(c.x0 - square.x0, std::lround(content.x0 * size)) << name << ": region and fraction agree";
    EXPECT_EQ(c.y1 - square.y0, std::lround(content.y1 * size)) << name;
    // Each coloured texel lies `spread` inside the content, unless the content reaches the
    // square's own edge there.
    auto roomy = [&](int v, int lo, int hi, int squareLo, int squareHi) {
      // The texel v covers v to v + 1, which is why the upper side adds 1. With a spread of 16, a
      // texel at 20 needs the content to start at 4 or lower, unless it already starts at the
      // square's edge, where there is nothing left to add.
      return (v - spread >= lo || lo == squareLo) && (v + 1 + spread <= hi || hi == squareHi);
    };
    for (int y = square.y0; y < square.y1; ++y)
      for (int x = square.x0; x < square.x1; ++x) {
        if (opacity(atlas, content.white, x, y) == 0) continue;
        ASSERT_TRUE(roomy(x, c.x0, c.x1, square.x0, square.x1) && roomy(y, c.y0, c.y1, square.y0, square.y1))
            << name << ": coloured texel " << x - square.x0 << "," << y - square.y0 << " too near the content's edge";
      }
    trimmed += (c.x1 - c.x0) * (c.y1 - c.y0) < size * size;
  }
  // Content that simply took in the whole square would pass the checks above, so at least one
  // sprite has to be trimmed.
  EXPECT_GT(trimmed, 0) << "some sprites leave part of their square empty";
}

TEST(UiAtlas, HoldsTheSpritePicturesAndGlyphDistances) {
  Font font(Font::findUiFontFile());
  UiAtlas atlas(font);
  // A sprite with colour keeps its texels; one drawn in white alone keeps its opacity.
  struct Case {
    const char* name;
    bool white;
  };
  for (const Case& c : {Case{"star", false}, Case{"car0", false}, Case{"home", true}, Case{"pause", true}}) {
    SCOPED_TRACE(c.name);
    // The star counts as coloured although it is a grey icon: white here means that red, green and
    // blue equal alpha, and shading darker than that would be lost in a sheet that keeps opacity
    // alone.
    ASSERT_EQ(atlas.spriteContent(c.name)->white, c.white);
    const auto [width, height] = sheetSize(atlas, c.white);
    const Texels r = texels(*atlas.sprite(c.name), width, height);
    EXPECT_EQ(r.x1 - r.x0, UiAtlas::kSpriteSize);
    const Image art = drawSprite(c.name, UiAtlas::kSpriteSize);
    // One row through the middle is compared; it is enough to show a picture that is shifted,
    // swapped or stored in the wrong sheet.
    const int row = UiAtlas::kSpriteSize / 2;
    for (int x = 0; x < UiAtlas::kSpriteSize; ++x) {
      const std::uint8_t* want = art.pixel(x, row);
      if (c.white) {
        ASSERT_EQ(atlas.whiteSpriteImage().at(r.x0 + x, r.y0 + row), want[3]) << "texel " << x;
        // Checks the drawing itself: the colour may be dropped only if it can be rebuilt from the
        // opacity.
        ASSERT_TRUE(want[0] == want[3] && want[1] == want[3] && want[2] == want[3]) << "texel " << x << " is white";
      } else {
        const std::uint8_t* got = atlas.colourSpriteImage().pixel(r.x0 + x, r.y0 + row);
        ASSERT_EQ(std::vector<std::uint8_t>(got, got + 4), std::vector<std::uint8_t>(want, want + 4)) << "texel " << x;
      }
    }
  }

  // The middle of an 'l' stroke is inside the glyph: distance above the outline value.
  int glyph = -1;
  for (std::size_t i = 0; i < font.glyphs().size(); ++i)
    if (font.glyphs()[i].codepoint == U'l') glyph = static_cast<int>(i);
  ASSERT_GE(glyph, 0);
  const GreyImage& glyphs = atlas.glyphImage();
  Texels l = texels(atlas.glyph(glyph), glyphs);
  const Font::Glyph& g = font.glyphs()[static_cast<std::size_t>(glyph)];
  // Takes the sixth row of the glyph in the atlas. In the font the rows follow each other without
  // padding, so that row starts at 5 * g.width; for a width of 12 it is the bytes 60 to 71. The
  // glyph must be taller than 5 rows.
  const auto row = glyphs.texels.begin() + static_cast<std::ptrdiff_t>(l.y0 + 5) * glyphs.width + l.x0;
  EXPECT_EQ(std::vector<std::uint8_t>(row, row + g.width),
            std::vector<std::uint8_t>(g.distance.begin() + 5 * g.width, g.distance.begin() + 6 * g.width));
  // Reading both the middle and a corner shows which way the distances run: above 128 inside the
  // stroke, below it outside.
  EXPECT_GT(glyphs.at((l.x0 + l.x1) / 2, (l.y0 + l.y1) / 2), 128);
  EXPECT_LT(glyphs.at(l.x0, l.y0), 128) << "the corner is outside the stroke";
}

}  // namespace
}  // namespace engine::gl
