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
  const int step = 1 << (UiAtlas::kMipLevels - 1);
  return (v + step - 1) / step * step;
}

// Where a placement lies in a picture of that size, as texture coordinates.
AtlasRegion regionOf(const Placement& p, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  return {static_cast<float>(p.x) / w, static_cast<float>(p.y) / h, static_cast<float>(p.x + p.width) / w,
          static_cast<float>(p.y + p.height) / h};
}

}  // namespace

UiAtlas::UiAtlas(const Font& font) {
  // Sprites in a grid of as few rows as the width allows, the rows filled evenly, so that
  // no empty squares take texture memory.
  const auto& names = spriteNames();
  const int count = static_cast<int>(names.size());
  const int cell = kSpriteSize + kSpriteGap;
  const int rows = std::max((count + kMaxWidth / cell - 1) / (kMaxWidth / cell), 1);
  const int columns = std::max((count + rows - 1) / rows, 1);
  std::vector<Placement> spots;
  for (int i = 0; i < count; ++i)
    spots.push_back({i % columns * cell + kSpriteGap / 2, i / columns * cell + kSpriteGap / 2, kSpriteSize, kSpriteSize});
  spriteImage_ = Image(roundUpForMipmaps(columns * cell), roundUpForMipmaps(rows * cell));

  std::vector<Placement> content(names.size());  // within each sprite's square
  parallelFor(count, [&](int i) {
    Image art = drawSprite(names[i], kSpriteSize);
    int x0 = kSpriteSize, y0 = kSpriteSize, x1 = 0, y1 = 0;
    for (int row = 0; row < kSpriteSize; ++row) {
      std::copy_n(art.pixel(0, row), kSpriteSize * 4, spriteImage_.pixel(spots[i].x, spots[i].y + row));
      for (int col = 0; col < kSpriteSize; ++col)
        if (art.pixel(col, row)[3] > 0) x0 = std::min(x0, col), x1 = std::max(x1, col + 1), y0 = std::min(y0, row), y1 = std::max(y1, row + 1);
    }
    if (x1 <= x0) x0 = x1 = y0 = y1 = kSpriteSize / 2;  // nothing drawn: an empty square
    else {
      x0 = std::max(x0 - kContentSpread, 0), y0 = std::max(y0 - kContentSpread, 0);
      x1 = std::min(x1 + kContentSpread, kSpriteSize), y1 = std::min(y1 + kContentSpread, kSpriteSize);
    }
    content[static_cast<std::size_t>(i)] = {x0, y0, x1 - x0, y1 - y0};
  });
  auto spriteRegion = [&](const Placement& p) { return regionOf(p, spriteImage_.width, spriteImage_.height); };
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Placement& c = content[i];
    const float size = kSpriteSize;
    sprites_.push_back({names[i], spriteRegion(spots[i]),
                        {spriteRegion({spots[i].x + c.x, spots[i].y + c.y, c.width, c.height}), c.x / size,
                         c.y / size, (c.x + c.width) / size, (c.y + c.height) / size}});
  }

  // Glyphs on shelves, tallest first so each shelf wastes little height.
  const auto& glyphs = font.glyphs();
  std::vector<int> order(glyphs.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return glyphs[a].height > glyphs[b].height; });
  std::vector<Placement> glyphSpots(glyphs.size(), {0, 0, 0, 0});
  int x = kGlyphGap, y = kGlyphGap, shelf = 0;
  for (int i : order) {
    const Font::Glyph& g = glyphs[i];
    if (g.width == 0) continue;
    if (x + g.width + kGlyphGap > kMaxWidth) {
      x = kGlyphGap;
      y += shelf + kGlyphGap;
      shelf = 0;
    }
    glyphSpots[i] = {x, y, g.width, g.height};
    x += g.width + kGlyphGap;
    shelf = std::max(shelf, g.height);
  }
  glyphImage_ = DistanceImage(kMaxWidth, roundUpForMipmaps(y + shelf + kGlyphGap));
  glyphs_.resize(glyphs.size());
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const Font::Glyph& g = glyphs[i];
    const Placement& p = glyphSpots[i];
    for (int row = 0; row < g.height; ++row)
      std::copy_n(g.distance.begin() + static_cast<std::ptrdiff_t>(row) * g.width, g.width, &glyphImage_.at(p.x, p.y + row));
    glyphs_[i] = regionOf(p, glyphImage_.width, glyphImage_.height);
  }
}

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
