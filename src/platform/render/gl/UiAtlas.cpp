/*
 * Builds the sheets and the lookup tables in the constructor; afterwards the lookups only read the
 * tables. Each sprite is drawn into its own picture and measured, then sorted onto the colour or
 * the white sheet, laid out in a grid and copied. Glyphs follow, packed in rows of falling height.
 * Regions are stored as fractions of a sheet's size, so they do not depend on the pictures still
 * being held.
 */
#include "platform/render/gl/UiAtlas.h"

#include <algorithm>
#include <numeric>

#include "platform/render/gl/ParallelFor.h"
#include "platform/render/gl/SpriteArt.h"

namespace engine::gl {

namespace {

struct Placement {
  int x, y, width, height;
};

// How far a sprite's colour can spread from its texels once mipmapped and filtered: the
// coarsest level's texels average blocks of 2^(levels-1) texels, and a filtered lookup
// reads the two nearest of them.
constexpr int kContentSpread = 2 << (UiAtlas::kMipLevels - 1);

// Every mipmap level then halves exactly.
int roundUpForMipmaps(int v) {
  // With four levels the step is 8: 201 becomes 208, while 200 stays.
  const int step = 1 << (UiAtlas::kMipLevels - 1);
  return (v + step - 1) / step * step;
}

// Where a placement lies in a picture of that size, as texture coordinates.
AtlasRegion regionOf(const Placement& p, int width, int height) {
  // Coordinates run along the outer edges of the texels, not their centres: 192 texels from x = 4
  // in a sheet 1600 wide give 4 / 1600 to 196 / 1600.
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return {static_cast<float>(p.x) / w, static_cast<float>(p.y) / h, static_cast<float>(p.x + p.width) / w,
          static_cast<float>(p.y + p.height) / h};
}

// Squares in a grid of as few rows as the width allows, the rows filled evenly, so that
// no empty squares take texture memory; returns the picture's size.
std::pair<int, int> layOutSquares(int count, std::vector<Placement>& spots) {
  const int cell = UiAtlas::kSpriteSize + UiAtlas::kSpriteGap;
  // A cell is 200 texels, so ten fit in a row. Sixteen squares need (16 + 9) / 10 = 2 rows, hence
  // 8 columns and a sheet of 1600 by 400. The lower limits of 1 avoid dividing by zero and keep
  // the sheet one cell large when count is 0.
  const int rows = std::max((count + UiAtlas::kMaxWidth / cell - 1) / (UiAtlas::kMaxWidth / cell), 1);
  const int columns = std::max((count + rows - 1) / rows, 1);
  spots.clear();
  // Half the gap on each side of a square gives a full gap between neighbours and half of one at
  // the sheet's border.
  for (int i = 0; i < count; ++i)
    spots.push_back({i % columns * cell + UiAtlas::kSpriteGap / 2, i / columns * cell + UiAtlas::kSpriteGap / 2,
                     UiAtlas::kSpriteSize, UiAtlas::kSpriteSize});
  return {roundUpForMipmaps(columns * cell), roundUpForMipmaps(rows * cell)};
}

// Every texel white: premultiplied, its colour channels all equal its alpha.
bool drawnInWhite(const Image& art) {
  // Exact comparison works because a white fill computes all four channels from equal values.
  // Fully transparent texels pass too, while the grey parts of the lock and the filled star send
  // those to the colour sheet.
  for (std::size_t i = 0; i < art.rgba.size(); i += 4)
    if (art.rgba[i] != art.rgba[i + 3] || art.rgba[i + 1] != art.rgba[i + 3] || art.rgba[i + 2] != art.rgba[i + 3])
      return false;
  return true;
}

}  // namespace

UiAtlas::UiAtlas(const Font& font) {
  const auto& names = spriteNames();
  const int count = static_cast<int>(names.size());
  std::vector<Image> art(names.size());
  std::vector<Placement> content(names.size());  // within each sprite's square
  // Each call writes only its own elements of vectors sized beforehand, so the calls need no lock.
  parallelFor(count, [&](int i) {
    Image& a = art[static_cast<std::size_t>(i)];
    a = drawSprite(names[i], kSpriteSize);
    // The box starts inside out, and x1 and y1 are exclusive; if no texel has alpha, x1 stays at 0
    // and the test below catches it.
    int x0 = kSpriteSize, y0 = kSpriteSize, x1 = 0, y1 = 0;
    for (int row = 0; row < kSpriteSize; ++row)
      for (int col = 0; col < kSpriteSize; ++col)
        if (a.pixel(col, row)[3] > 0) x0 = std::min(x0, col), x1 = std::max(x1, col + 1), y0 = std::min(y0, row), y1 = std::max(y1, row + 1);
    if (x1 <= x0) x0 = x1 = y0 = y1 = kSpriteSize / 2;  // nothing drawn: an empty square
    else {
      // Widened by 16 texels but kept within the square: a first drawn column of 40 becomes 24,
      // one of 10 becomes 0.
      x0 = std::max(x0 - kContentSpread, 0), y0 = std::max(y0 - kContentSpread, 0);
      x1 = std::min(x1 + kContentSpread, kSpriteSize), y1 = std::min(y1 + kContentSpread, kSpriteSize);
    }
    content[static_cast<std::size_t>(i)] = {x0, y0, x1 - x0, y1 - y0};
  });

  // Filled after the parallel part: vector<bool> packs its flags into shared words, so writes to
  // neighbouring ones from several threads would race.
  std::vector<bool> white(names.size());
  std::vector<int> colourOrder, whiteOrder;
  for (int i = 0; i < count; ++i) {
    white[static_cast<std::size_t>(i)] = drawnInWhite(art[static_cast<std::size_t>(i)]);
    (white[static_cast<std::size_t>(i)] ? whiteOrder : colourOrder).push_back(i);
  }
  std::vector<Placement> colourSpots, whiteSpots;
  const auto [colourWidth, colourHeight] = layOutSquares(static_cast<int>(colourOrder.size()), colourSpots);
  const auto [whiteWidth, whiteHeight] = layOutSquares(static_cast<int>(whiteOrder.size()), whiteSpots);
  colourSprites_ = Image(colourWidth, colourHeight);
  whiteSprites_ = GreyImage(whiteWidth, whiteHeight);
  std::vector<Placement> spots(names.size());
  // The layouts count squares within one sheet; these loops bring them back into the order of the
  // names.
  for (std::size_t k = 0; k < colourOrder.size(); ++k) spots[static_cast<std::size_t>(colourOrder[k])] = colourSpots[k];
  for (std::size_t k = 0; k < whiteOrder.size(); ++k) spots[static_cast<std::size_t>(whiteOrder[k])] = whiteSpots[k];

  for (std::size_t i = 0; i < names.size(); ++i) {
    const Placement& spot = spots[i];
    const Image& a = art[i];
    for (int row = 0; row < kSpriteSize; ++row) {
      if (white[i]) {
        // Alpha alone is enough here, as the other channels equal it.
        for (int col = 0; col < kSpriteSize; ++col) whiteSprites_.at(spot.x + col, spot.y + row) = a.pixel(col, row)[3];
      } else {
        std::copy_n(a.pixel(0, row), kSpriteSize * 4, colourSprites_.pixel(spot.x, spot.y + row));
      }
    }
    const int width = white[i] ? whiteSprites_.width : colourSprites_.width;
    const int height = white[i] ? whiteSprites_.height : colourSprites_.height;
    const Placement& c = content[i];
    const float size = kSpriteSize;
    sprites_.push_back({names[i], regionOf(spot, width, height),
                        {regionOf({spot.x + c.x, spot.y + c.y, c.width, c.height}, width, height), c.x / size,
                         c.y / size, (c.x + c.width) / size, (c.y + c.height) / size, white[i]}});
  }
  // Frees the separate pictures before the glyph sheet is allocated.
  art.clear();

  // Glyphs on shelves, tallest first so each shelf wastes little height.
  const auto& glyphs = font.glyphs();
  std::vector<int> order(glyphs.size());
  std::iota(order.begin(), order.end(), 0);
  // Sorts indices, not glyphs, so regions can still be stored by font index. Being stable, it
  // keeps glyphs of equal height in font order.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return glyphs[a].height > glyphs[b].height; });
  std::vector<Placement> glyphSpots(glyphs.size(), {0, 0, 0, 0});
  int x = kGlyphGap, y = kGlyphGap, shelf = 0;
  for (int i : order) {
    const Font::Glyph& g = glyphs[i];
    // A glyph without width keeps its zero placement and so gets an empty region, which keeps the
    // indices aligned.
    if (g.width == 0) continue;
    // At x = 2000 a glyph 50 wide would need 2054 texels, more than 2048, so it starts a new shelf
    // below the tallest glyph of this one.
    if (x + g.width + kGlyphGap > kMaxWidth) {
      x = kGlyphGap;
      y += shelf + kGlyphGap;
      shelf = 0;
    }
    glyphSpots[i] = {x, y, g.width, g.height};
    x += g.width + kGlyphGap;
    shelf = std::max(shelf, g.height);
  }
  glyphImage_ = GreyImage(kMaxWidth, roundUpForMipmaps(y + shelf + kGlyphGap));
  glyphs_.resize(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Font::Glyph& g = glyphs[i];
    const Placement& p = glyphSpots[i];
    for (int row = 0; row < g.height; ++row)
      std::copy_n(g.distance.begin() + static_cast<std::ptrdiff_t>(row) * g.width, g.width, &glyphImage_.at(p.x, p.y + row));
    glyphs_[i] = regionOf(p, glyphImage_.width, glyphImage_.height);
  }
}

// Returns nothing for an unknown name.
std::optional<AtlasRegion> UiAtlas::sprite(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return s.region;
  return std::nullopt;
}

std::optional<SpriteContent> UiAtlas::spriteContent(std::string_view name) const {
  for (const Sprite& s : sprites_)
    if (s.name == name) return s.content;
  return std::nullopt;
}

}  // namespace engine::gl
