#include "platform/render/gl/Renderer2D.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/UiAtlas.h"

namespace engine::gl {

namespace {

enum Mode : int { kRoundedRect = 0, kSprite = 1, kText = 2, kFlat = 3 };
constexpr int kModeCount = 4;

struct UiVertex {
  float x, y;
  float u, v;           // rect: offset from its centre in pixels; otherwise atlas coordinates
  Color color;          // fill, tint or text colour
  Color outline;
  float params[4];      // rect: half width, half height, corner radius, outline width;
                        // text: outline width in distance units
};

const char* const kVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec4 aParams;
uniform vec2 uWindowSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vOutline;
out vec4 vParams;
void main() {
  vUv = aUv;
  // Premultiplied alpha from here on.
  vColor = vec4(aColor.rgb * aColor.a, aColor.a);
  vOutline = vec4(aOutline.rgb * aOutline.a, aOutline.a);
  vParams = aParams;
  gl_Position = vec4(aPosition.x / uWindowSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uWindowSize.y * 2.0, 0.0, 1.0);
}
)";

// One program per kind of quad (MODE): software GL would run every branch of a shared
// shader for every pixel, so a plain panel would pay for a texture read and text edges.
const char* const kFragmentShader = R"(
uniform sampler2D uAtlas;
in vec2 vUv;
in vec4 vColor;
in vec4 vOutline;
in vec4 vParams;
out vec4 fragColor;
void main() {
#if MODE == 0
  {
    // Rounded rectangle from its distance function, antialiased over a pixel.
    float radius = vParams.z;
    vec2 q = abs(vUv) - vParams.xy + radius;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
    float inside = clamp(0.5 - d, 0.0, 1.0);
    float fill = vParams.w > 0.0 ? clamp(0.5 - (d + vParams.w), 0.0, 1.0) : 1.0;
    fragColor = mix(vOutline, vColor, fill) * inside;
  }
#elif MODE == 1
  fragColor = texture(uAtlas, vUv) * vColor;
#elif MODE == 2
  {
    // Glyph distance: 0.5 on the outline, rising inside.
    float d = texture(uAtlas, vUv).r;
    float soft = max(fwidth(d) * 0.7, 0.004);
    float body = smoothstep(0.5 - soft, 0.5 + soft, d);
    float edge = 0.5 - vParams.x;
    float ring = vParams.x > 0.0 ? smoothstep(edge - soft, edge + soft, d) * (1.0 - body) : 0.0;
    fragColor = vColor * body + vOutline * ring;
  }
#else
  fragColor = vColor;  // the inside of a rectangle, away from its edge
#endif
}
)";

Program uiProgram(int mode) {
  const std::string header = "#version 330 core\n#define MODE " + std::to_string(mode) + "\n";
  return Program(buildProgram("ui", header + kVertexShader, header + kFragmentShader));
}

// The next smaller mipmap level of `width` x `height` texels of `channels` bytes each:
// each texel averages a 2x2 block (colours are premultiplied, so plain averages blend
// correctly). Sizes are even (see UiAtlas).
std::vector<std::uint8_t> halfSize(const std::vector<std::uint8_t>& texels, int width, int height, int channels) {
  const int halfWidth = width / 2, halfHeight = height / 2;
  std::vector<std::uint8_t> half(static_cast<std::size_t>(halfWidth) * halfHeight * channels);
  auto at = [&](int x, int y, int c) { return texels[(static_cast<std::size_t>(y) * width + x) * channels + c]; };
  for (int y = 0; y < halfHeight; ++y)
    for (int x = 0; x < halfWidth; ++x)
      for (int c = 0; c < channels; ++c) {
        int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
        half[(static_cast<std::size_t>(y) * halfWidth + x) * channels + c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return half;
}

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

struct Bounds {
  float x0, y0, x1, y1;
  // Quads that only share an edge (the pieces of one rectangle) do not overlap.
  bool overlaps(const Bounds& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  void add(const Bounds& o) {
    x0 = std::min(x0, o.x0), y0 = std::min(y0, o.y0), x1 = std::max(x1, o.x1), y1 = std::max(y1, o.y1);
  }
};

// Quads of one kind drawn in one call. A quad joins an earlier batch of its kind when
// nothing queued since then overlaps it, so the order on screen stays that of the calls.
struct Batch {
  Mode mode = kRoundedRect;
  GLuint picture = 0;  // the texture the batch samples; 0: the colour sprites, or the glyphs for text
  bool blended = true;
  bool clipped = false;
  GLint clip[4] = {};  // x, y from the bottom, width, height (GL scissor box)
  std::size_t quadCount = 0;
  std::size_t firstQuad = 0;    // in the drawing order, known at end()
  std::size_t lastQueued = kNone;  // newest quad of the batch; each links to the one before
  Bounds bounds{};
};

// How far back a quad looks for a batch of its kind: bounds the cost of long frames.
constexpr std::size_t kBatchLookBack = 8;

// How the UI's shader samples what it draws from: the bound texture's mip levels
// 0..`maxLevel`, smoothly, never wrapping round.
void setUiSampling(int maxLevel) {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, maxLevel);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}


// Hands one of the atlas's pictures to the driver with its mipmaps, into `texture`;
// `channels` is 4 (premultiplied RGBA) or 1 (a white sprite's opacity, or glyph distances). Mipmaps are made here
// rather than by glGenerateMipmap, which on software GL compiles a shader of its own; the
// picture is freed level by level once the driver holds its copy.
void uploadAtlasPicture(GLuint texture, std::vector<std::uint8_t> level, int width, int height, int channels) {
  const GLenum internalFormat = channels == 1 ? GL_R8 : GL_RGBA8, format = channels == 1 ? GL_RED : GL_RGBA;
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Storage for exactly these levels up front: given level by level, the driver first
  // holds a full chain it guessed and a second one from the first draw until then.
  const bool fixedStorage = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  if (fixedStorage) glTexStorage2D(GL_TEXTURE_2D, UiAtlas::kMipLevels, internalFormat, width, height);
  for (int i = 0; i < UiAtlas::kMipLevels; ++i) {
    if (i > 0) {
      level = halfSize(level, width, height, channels);
      width /= 2, height /= 2;
    }
    if (fixedStorage)
      glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, width, height, format, GL_UNSIGNED_BYTE, level.data());
    else
      glTexImage2D(GL_TEXTURE_2D, i, static_cast<GLint>(internalFormat), width, height, 0, format, GL_UNSIGNED_BYTE,
                   level.data());
  }
  setUiSampling(UiAtlas::kMipLevels - 1);
}
}  // namespace

struct Renderer2D::Impl {
  std::unique_ptr<Font> font;
  std::unique_ptr<UiAtlas> atlas;
  std::array<Program, kModeCount> programs{uiProgram(kRoundedRect), uiProgram(kSprite), uiProgram(kText),
                                           uiProgram(kFlat)};
  Texture spriteTexture{newTexture()}, whiteSpriteTexture{newTexture()}, glyphTexture{newTexture()};
  VertexArray vao{newVertexArray()};
  Buffer vertexBuffer{newBuffer()}, indexBuffer{newBuffer()};
  std::size_t indexQuads = 0;  // quads the index buffer can draw
  // Quads in the order they were queued: four vertices each, their extent, their batch and
  // the batch's quad queued before them.
  std::vector<UiVertex> vertices;
  std::vector<Bounds> quadBounds;
  std::vector<std::size_t> quadBatch, quadPrevious;
  std::vector<UiVertex> drawOrder;  // the vertices regrouped by batch for the upload
  std::vector<std::size_t> batchFill;
  std::vector<Batch> batches;
  std::size_t clipRunStart = 0;  // batches before this one were queued under another clip
  bool coversWindow = false;
  std::vector<Font::Placed> placed;
  int windowWidth = 1, windowHeight = 1;
  Rect clip;  // where quads can reach: the window, or the clip rectangle
  std::vector<WindowArea> opaqueAreas;
  int drawCalls = 0;
  double pixelsQueued = 0, pixelsDrawn = 0;

  explicit Impl(UiArt art);
  void clearQueue();
  void quad(const Vec2 corners[4], const Vec2 uvs[4], Color top, Color bottom, Color outline,
            const float params[4], Mode mode, bool blended = true, GLuint picture = 0);
  std::size_t batchFor(const Bounds& bounds, Mode mode, bool blended, GLuint picture);
  void startBatch(bool clipped, const Rect& rect);
};

Renderer2D::Impl::Impl(UiArt art)
    : font(std::move(art.font)), atlas(std::move(art.atlas)) {
  Image colour = atlas->releaseColourSpriteImage();
  uploadAtlasPicture(spriteTexture.get(), std::move(colour.rgba), colour.width, colour.height, 4);
  GreyImage white = atlas->releaseWhiteSpriteImage();
  uploadAtlasPicture(whiteSpriteTexture.get(), std::move(white.texels), white.width, white.height, 1);
  // A white premultiplied texel is its opacity in all four channels: the sprite shader
  // reads the one channel as such a texel.
  const GLint opacityEverywhere[4] = {GL_RED, GL_RED, GL_RED, GL_RED};
  glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, opacityEverywhere);
  GreyImage glyphs = atlas->releaseGlyphImage();
  uploadAtlasPicture(glyphTexture.get(), std::move(glyphs.texels), glyphs.width, glyphs.height, 1);

  glBindVertexArray(vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer.get());
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer.get());
  auto attribute = [](GLuint location, GLint size, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offset));
  };
  attribute(0, 2, offsetof(UiVertex, x));
  attribute(1, 2, offsetof(UiVertex, u));
  attribute(2, 4, offsetof(UiVertex, color));
  attribute(3, 4, offsetof(UiVertex, outline));
  attribute(4, 4, offsetof(UiVertex, params));
  glBindVertexArray(0);
}

void Renderer2D::Impl::clearQueue() {
  vertices.clear();
  quadBounds.clear();
  quadBatch.clear();
  quadPrevious.clear();
  batches.clear();
  opaqueAreas.clear();
  clipRunStart = 0;
  pixelsQueued = 0;
}

void Renderer2D::Impl::quad(const Vec2 corners[4], const Vec2 uvs[4], Color top, Color bottom,
                            Color outline, const float params[4], Mode mode, bool blended, GLuint picture) {
  if (batches.empty()) startBatch(false, {});  // drawing without begin(): keep it safe
  const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const float width = std::min(maxX, clip.x + clip.width) - std::max(minX, clip.x);
  const float height = std::min(maxY, clip.y + clip.height) - std::max(minY, clip.y);
  if (width <= 0 || height <= 0) return;  // wholly outside the window or the clip
  pixelsQueued += static_cast<double>(width) * height;
  if (mode == kFlat && !blended) {
    // The pixels wholly inside the quad (and the clip): their centres are sure to be drawn.
    const int x0 = static_cast<int>(std::ceil(std::max(minX, clip.x)));
    const int y0 = static_cast<int>(std::ceil(std::max(minY, clip.y)));
    const int x1 = static_cast<int>(std::floor(std::min(maxX, clip.x + clip.width)));
    const int y1 = static_cast<int>(std::floor(std::min(maxY, clip.y + clip.height)));
    if (x1 > x0 && y1 > y0) opaqueAreas.push_back({x0, y0, x1 - x0, y1 - y0});
  }
  const Bounds bounds{minX, minY, maxX, maxY};
  const std::size_t b = batchFor(bounds, mode, blended, picture);
  Batch& batch = batches[b];
  if (batch.quadCount == 0) batch.bounds = bounds;
  else batch.bounds.add(bounds);
  quadBounds.push_back(bounds);
  quadBatch.push_back(b);
  quadPrevious.push_back(batch.lastQueued);
  batch.lastQueued = quadBounds.size() - 1;
  ++batch.quadCount;
  // Corners in the order top-left, top-right, bottom-left, bottom-right.
  for (int i = 0; i < 4; ++i) {
    UiVertex v{corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, i < 2 ? top : bottom, outline,
               {params[0], params[1], params[2], params[3]}};
    vertices.push_back(v);
  }
}

std::size_t Renderer2D::Impl::batchFor(const Bounds& bounds, Mode mode, bool blended, GLuint picture) {
  Batch& last = batches.back();
  if (last.quadCount == 0) {
    last.mode = mode;
    last.blended = blended;
    last.picture = picture;
    return batches.size() - 1;
  }
  const std::size_t oldest = std::max(clipRunStart, batches.size() > kBatchLookBack ? batches.size() - kBatchLookBack : 0);
  for (std::size_t b = batches.size(); b-- > oldest;) {
    const Batch& batch = batches[b];
    if (batch.mode == mode && batch.blended == blended && batch.picture == picture) return b;
    // The quad may not move under anything queued before it that it overlaps.
    if (!batch.bounds.overlaps(bounds)) continue;
    bool blocked = false;
    for (std::size_t q = batch.lastQueued; q != kNone && !blocked; q = quadPrevious[q]) blocked = quadBounds[q].overlaps(bounds);
    if (blocked) break;
  }
  Batch next = last;
  next.mode = mode;
  next.blended = blended;
  next.picture = picture;
  next.quadCount = 0;
  next.lastQueued = kNone;
  batches.push_back(next);
  return batches.size() - 1;
}

void Renderer2D::Impl::startBatch(bool clipped, const Rect& rect) {
  Batch b;
  b.clipped = clipped;
  clip = {0, 0, static_cast<float>(windowWidth), static_cast<float>(windowHeight)};
  if (clipped) {
    float x0 = std::clamp(rect.x, 0.f, static_cast<float>(windowWidth));
    float x1 = std::clamp(rect.x + rect.width, 0.f, static_cast<float>(windowWidth));
    float y0 = std::clamp(rect.y, 0.f, static_cast<float>(windowHeight));
    float y1 = std::clamp(rect.y + rect.height, 0.f, static_cast<float>(windowHeight));
    clip = {x0, y0, std::max(x1 - x0, 0.f), std::max(y1 - y0, 0.f)};
    b.clip[0] = static_cast<GLint>(std::floor(x0));
    b.clip[1] = windowHeight - static_cast<GLint>(std::ceil(y1));
    b.clip[2] = static_cast<GLint>(std::ceil(x1)) - b.clip[0];
    b.clip[3] = static_cast<GLint>(std::ceil(y1)) - static_cast<GLint>(std::floor(y0));
  }
  if (!batches.empty() && batches.back().quadCount == 0) batches.back() = b;
  else batches.push_back(b);
  clipRunStart = batches.size() - 1;
}

UiArt UiArt::build(const std::filesystem::path& fontFile) {
  UiArt art;
  art.font = std::make_unique<Font>(fontFile);
  art.atlas = std::make_unique<UiAtlas>(*art.font);
  art.font->releaseDistanceBitmaps();  // the atlas holds them now
  return art;
}

Renderer2D::Renderer2D(UiArt art) : impl_(std::make_unique<Impl>(std::move(art))) {}
Renderer2D::~Renderer2D() = default;

void Renderer2D::begin(int windowWidth, int windowHeight) {
  impl_->windowWidth = std::max(windowWidth, 1);
  impl_->windowHeight = std::max(windowHeight, 1);
  impl_->clearQueue();
  impl_->coversWindow = false;
  impl_->startBatch(false, {});
}

void Renderer2D::fillRect(const Rect& rect, Color fill, float cornerRadius) {
  drawRect(rect, RectStyle{.fill = fill, .cornerRadius = cornerRadius});
}

void Renderer2D::drawRect(const Rect& rect, const RectStyle& style) {
  if (rect.width <= 0 || rect.height <= 0) return;
  const Color bottom = style.fillBottom.a >= 0 ? style.fillBottom : style.fill;
  // Invisible quads (a touch layer over the whole screen) would still cost a blend per pixel.
  const bool outlined = style.outlineWidth > 0 && style.outline.a > 0;
  if (style.fill.a <= 0 && bottom.a <= 0 && !outlined) return;
  Impl& d = *impl_;
  const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
  const float radius = std::clamp(style.cornerRadius, 0.f, std::min(halfW, halfH));
  const float outlineWidth = std::max(style.outlineWidth, 0.f);
  const float params[4] = {halfW, halfH, radius, outlineWidth};
  const bool opaque = style.fill.a >= 1 && bottom.a >= 1 && (outlineWidth <= 0 || style.outline.a >= 1);

  // An opaque square-cornered panel over the whole window hides all that was queued before it.
  const bool unclipped = d.batches.empty() || !d.batches.back().clipped;
  if (opaque && radius <= 0 && unclipped && rect.x <= 0 && rect.y <= 0 &&
      rect.x + rect.width >= static_cast<float>(d.windowWidth) &&
      rect.y + rect.height >= static_cast<float>(d.windowHeight)) {
    d.clearQueue();
    d.startBatch(false, {});
    d.coversWindow = true;
  }

  // The quad reaches one pixel past the rect so that the antialiased edge is not cut off.
  // The edge's distance function is worked out only near the edge: further in, every
  // pixel is the plain fill, drawn with the cheapest shader (and without blending when
  // opaque). The rect is cut on a grid whose middle cells are that plain inside.
  const float m = 1;
  const float edge = outlineWidth + 1;  // the outline and the antialiased pixel
  const float cornerX = std::min(std::max(radius, edge), halfW);
  const float cornerY = std::min(std::max(radius, edge), halfH);
  const float xs[6] = {rect.x - m, rect.x + edge, rect.x + cornerX, rect.x + rect.width - cornerX,
                       rect.x + rect.width - edge, rect.x + rect.width + m};
  const float ys[6] = {rect.y - m, rect.y + edge, rect.y + cornerY, rect.y + rect.height - cornerY,
                       rect.y + rect.height - edge, rect.y + rect.height + m};
  // The plain inside: a cross of a wide arm between the corners' rows and a tall arm
  // between their columns.
  const bool wideArm = ys[3] > ys[2] && xs[4] > xs[1];
  const bool tallArm = xs[3] > xs[2] && ys[4] > ys[1];
  auto plain = [&](int column, int row) {
    return (wideArm && row == 2 && column >= 1 && column <= 3) || (tallArm && column == 2 && row >= 1 && row <= 3);
  };
  const float plainArea = (wideArm ? (xs[4] - xs[1]) * (ys[3] - ys[2]) : 0) +
                          (tallArm ? (xs[3] - xs[2]) * ((ys[4] - ys[1]) - (wideArm ? ys[3] - ys[2] : 0)) : 0);
  constexpr float kWorthCutting = 1024;  // pixels of plain inside; smaller rects stay one quad
  const float cx = rect.x + halfW, cy = rect.y + halfH;
  auto colourAt = [&](float y) {
    const float t = (y - ys[0]) / (ys[5] - ys[0]);
    return Color{style.fill.r + (bottom.r - style.fill.r) * t, style.fill.g + (bottom.g - style.fill.g) * t,
                 style.fill.b + (bottom.b - style.fill.b) * t, style.fill.a + (bottom.a - style.fill.a) * t};
  };
  auto piece = [&](float x0, float y0, float x1, float y1, Mode mode) {
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    const Vec2 local[4] = {{x0 - cx, y0 - cy}, {x1 - cx, y0 - cy}, {x0 - cx, y1 - cy}, {x1 - cx, y1 - cy}};
    d.quad(corners, local, colourAt(y0), colourAt(y1), style.outline, params, mode, mode != kFlat || !opaque);
  };
  if (plainArea < kWorthCutting) {
    piece(xs[0], ys[0], xs[5], ys[5], kRoundedRect);
    return;
  }
  // Row by row, runs of cells of one kind become one quad: the plain ones first, so the
  // edge pieces can share a batch with other rects' edges.
  for (Mode mode : {kFlat, kRoundedRect}) {
    for (int row = 0; row < 5; ++row) {
      if (ys[row + 1] <= ys[row]) continue;
      for (int column = 0; column < 5;) {
        int end = column + 1;
        while (end < 5 && plain(end, row) == plain(column, row)) ++end;
        if ((plain(column, row) ? kFlat : kRoundedRect) == mode && xs[end] > xs[column])
          piece(xs[column], ys[row], xs[end], ys[row + 1], mode);
        column = end;
      }
    }
  }
}

void Renderer2D::drawSprite(std::string_view name, const Rect& rect, Color tint,
                            float rotationDegrees) {
  if (tint.a <= 0) return;
  std::optional<SpriteContent> content = impl_->atlas->spriteContent(name);
  if (!content) {
    fillRect(rect, Color{1, 0, 1, 1});
    return;
  }
  if (content->x1 <= content->x0) return;  // an empty picture
  // The quad covers only the part of the square with colour in it.
  const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
  const float angle = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  Vec2 corners[4];
  const Vec2 offsets[4] = {{content->x0, content->y0}, {content->x1, content->y0}, {content->x0, content->y1},
                           {content->x1, content->y1}};
  for (int i = 0; i < 4; ++i) {
    float ox = (offsets[i].x - 0.5f) * rect.width, oy = (offsets[i].y - 0.5f) * rect.height;
    corners[i] = {cx + c * ox - s * oy, cy + s * ox + c * oy};
  }
  const AtlasRegion& region = content->region;
  const Vec2 uvs[4] = {{region.u0, region.v0}, {region.u1, region.v0},
                       {region.u0, region.v1}, {region.u1, region.v1}};
  const float params[4] = {0, 0, 0, 0};
  impl_->quad(corners, uvs, tint, tint, {0, 0, 0, 0}, params, kSprite, true,
              content->white ? impl_->whiteSpriteTexture.get() : 0);
}

void Renderer2D::drawPicture(GLuint texture, const Rect& rect, Color tint) {
  if (tint.a <= 0 || !texture) return;
  const Vec2 corners[4] = {{rect.x, rect.y}, {rect.x + rect.width, rect.y}, {rect.x, rect.y + rect.height},
                           {rect.x + rect.width, rect.y + rect.height}};
  const Vec2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  const float params[4] = {0, 0, 0, 0};
  impl_->quad(corners, uvs, tint, tint, {0, 0, 0, 0}, params, kSprite, true, texture);
}

void Renderer2D::uploadPicture(Texture& texture, const Image& pixels) {
  if (!texture.get()) texture = Texture(newTexture());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               pixels.rgba.data());
  setUiSampling(0);
}

void Renderer2D::drawText(std::string_view text, float x, float y, float pixelSize, Color color,
                          Align align, TextOutline outline) {
  if (pixelSize <= 0) return;
  if (color.a <= 0 && (outline.width <= 0 || outline.color.a <= 0)) return;
  Impl& d = *impl_;
  d.placed.clear();
  d.font->layout(text, pixelSize, align, d.placed);
  // Outline width from window pixels to the glyph bitmaps' distance units (0.5 reaches
  // Font::kSpread baked pixels outside the outline).
  const float bakedPixels = outline.width * Font::kBakeSize / pixelSize;
  const float params[4] = {std::clamp(bakedPixels * 0.5f / Font::kSpread, 0.f, 0.45f), 0, 0, 0};
  const Color ring = outline.width > 0 ? outline.color : Color{0, 0, 0, 0};
  // Glyph quads carry the distance bitmaps' spread around the outline: extend nothing.
  for (const Font::Placed& p : d.placed) {
    const AtlasRegion& r = d.atlas->glyph(p.glyph);
    const Vec2 corners[4] = {{x + p.x0, y + p.y0}, {x + p.x1, y + p.y0}, {x + p.x0, y + p.y1},
                             {x + p.x1, y + p.y1}};
    const Vec2 uvs[4] = {{r.u0, r.v0}, {r.u1, r.v0}, {r.u0, r.v1}, {r.u1, r.v1}};
    d.quad(corners, uvs, color, color, ring, params, kText);
  }
}

void Renderer2D::drawTextInRect(std::string_view text, const Rect& rect, float pixelSize,
                                Color color, Align align, TextOutline outline) {
  const Vec2 size = measureText(text, pixelSize);
  const float x = align == Align::Left    ? rect.x
                  : align == Align::Right ? rect.x + rect.width
                                          : rect.x + rect.width * 0.5f;
  drawText(text, x, rect.y + (rect.height - size.y) * 0.5f, pixelSize, color, align, outline);
}

Vec2 Renderer2D::measureText(std::string_view text, float pixelSize) const {
  return impl_->font->measure(text, pixelSize);
}

void Renderer2D::setClip(const Rect& rect) { impl_->startBatch(true, rect); }
void Renderer2D::clearClip() { impl_->startBatch(false, {}); }

void Renderer2D::end() {
  Impl& d = *impl_;
  d.drawCalls = 0;
  d.pixelsDrawn = d.pixelsQueued;
  const std::size_t quads = d.quadBounds.size();
  if (quads == 0) return;
  // Regroup the vertices batch by batch, each batch keeping the order its quads came in.
  std::size_t first = 0;
  for (Batch& b : d.batches) {
    b.firstQuad = first;
    first += b.quadCount;
  }
  d.drawOrder.resize(d.vertices.size());
  std::vector<std::size_t>& filled = d.batchFill;
  filled.assign(d.batches.size(), 0);
  for (std::size_t q = 0; q < quads; ++q) {
    const std::size_t b = d.quadBatch[q];
    std::copy_n(d.vertices.begin() + static_cast<std::ptrdiff_t>(q * 4), 4,
                d.drawOrder.begin() + static_cast<std::ptrdiff_t>((d.batches[b].firstQuad + filled[b]++) * 4));
  }
  glBindVertexArray(d.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.drawOrder.size() * sizeof(UiVertex)),
               d.drawOrder.data(), GL_STREAM_DRAW);
  if (quads > d.indexQuads) {
    d.indexQuads = std::max<std::size_t>(quads, 2 * d.indexQuads);
    std::vector<GLuint> indices;
    indices.reserve(d.indexQuads * 6);
    for (GLuint q = 0; q < d.indexQuads; ++q)
      for (GLuint corner : {0u, 1u, 2u, 2u, 1u, 3u}) indices.push_back(q * 4 + corner);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
  }

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, d.windowWidth, d.windowHeight);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Program& program : d.programs) {
    glUseProgram(program.get());
    glUniform2f(glGetUniformLocation(program.get(), "uWindowSize"),
                static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight));
    glUniform1i(glGetUniformLocation(program.get(), "uAtlas"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  for (const Batch& b : d.batches) {
    if (b.quadCount == 0) continue;
    if (b.clipped) {
      if (b.clip[2] <= 0 || b.clip[3] <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    if (b.blended) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    glUseProgram(d.programs[b.mode].get());
    glBindTexture(GL_TEXTURE_2D, b.picture        ? b.picture
                                 : b.mode == kText ? d.glyphTexture.get()
                                                   : d.spriteTexture.get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(GLuint)));
    ++d.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

bool Renderer2D::coversWindow() const { return impl_->coversWindow; }
void Renderer2D::appendOpaqueAreas(std::vector<WindowArea>& areas) const {
  areas.insert(areas.end(), impl_->opaqueAreas.begin(), impl_->opaqueAreas.end());
}
bool Renderer2D::hasSprite(std::string_view name) const { return impl_->atlas->sprite(name).has_value(); }
const Font& Renderer2D::font() const { return *impl_->font; }
int Renderer2D::lastFrameDrawCalls() const { return impl_->drawCalls; }
double Renderer2D::lastFramePixels() const { return impl_->pixelsDrawn; }

}  // namespace engine::gl
