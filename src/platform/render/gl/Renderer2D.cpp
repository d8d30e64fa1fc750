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

enum Mode : int { kRoundedRect = 0, kSprite = 1, kText = 2 };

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
#else
  {
    // Glyph distance in alpha: 0.5 on the outline, rising inside.
    float d = texture(uAtlas, vUv).a;
    float soft = max(fwidth(d) * 0.7, 0.004);
    float body = smoothstep(0.5 - soft, 0.5 + soft, d);
    float edge = 0.5 - vParams.x;
    float ring = vParams.x > 0.0 ? smoothstep(edge - soft, edge + soft, d) * (1.0 - body) : 0.0;
    fragColor = vColor * body + vOutline * ring;
  }
#endif
}
)";

Program uiProgram(int mode) {
  const std::string header = "#version 330 core\n#define MODE " + std::to_string(mode) + "\n";
  return Program(buildProgram("ui", header + kVertexShader, header + kFragmentShader));
}

// The next smaller mipmap level: each texel averages a 2x2 block (colours are
// premultiplied, so plain averages blend correctly). Sizes are even (see UiAtlas).
Image halfSize(const Image& image) {
  Image half(image.width / 2, image.height / 2);
  for (int y = 0; y < half.height; ++y)
    for (int x = 0; x < half.width; ++x)
      for (int c = 0; c < 4; ++c) {
        int sum = image.pixel(2 * x, 2 * y)[c] + image.pixel(2 * x + 1, 2 * y)[c] +
                  image.pixel(2 * x, 2 * y + 1)[c] + image.pixel(2 * x + 1, 2 * y + 1)[c];
        half.pixel(x, y)[c] = static_cast<std::uint8_t>((sum + 2) / 4);
      }
  return half;
}

struct Batch {
  std::size_t firstQuad;
  std::size_t quadCount;
  Mode mode;
  bool clipped;
  GLint clip[4];  // x, y from the bottom, width, height (GL scissor box)
};

}  // namespace

struct Renderer2D::Impl {
  std::unique_ptr<Font> font;
  std::unique_ptr<UiAtlas> atlas;
  std::array<Program, 3> programs{uiProgram(kRoundedRect), uiProgram(kSprite), uiProgram(kText)};
  Texture texture{newTexture()};
  VertexArray vao{newVertexArray()};
  Buffer vertexBuffer{newBuffer()}, indexBuffer{newBuffer()};
  std::size_t indexQuads = 0;  // quads the index buffer can draw
  std::vector<UiVertex> vertices;
  std::vector<Batch> batches;
  std::vector<Font::Placed> placed;
  int windowWidth = 1, windowHeight = 1;
  Rect clip;  // where quads can reach: the window, or the clip rectangle
  int drawCalls = 0;
  double pixelsQueued = 0, pixelsDrawn = 0;

  explicit Impl(UiArt art);
  void quad(const Vec2 corners[4], const Vec2 uvs[4], Color top, Color bottom, Color outline,
            const float params[4], Mode mode);
  void startBatch(bool clipped, const Rect& rect);
};

Renderer2D::Impl::Impl(UiArt art)
    : font(std::move(art.font)), atlas(std::move(art.atlas)) {
  glBindTexture(GL_TEXTURE_2D, texture.get());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Mipmaps are made here rather than by glGenerateMipmap, which on software GL compiles
  // a shader of its own; the picture is freed once the driver holds its copy.
  // Storage for exactly these levels up front: given level by level, the driver first
  // holds a full chain it guessed and a second one from the first draw until then.
  Image level = atlas->releaseImage();
  const bool fixedStorage = epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_texture_storage");
  if (fixedStorage) glTexStorage2D(GL_TEXTURE_2D, UiAtlas::kMipLevels, GL_RGBA8, level.width, level.height);
  for (int i = 0; i < UiAtlas::kMipLevels; ++i) {
    if (i > 0) level = halfSize(level);
    if (fixedStorage) {
      glTexSubImage2D(GL_TEXTURE_2D, i, 0, 0, level.width, level.height, GL_RGBA, GL_UNSIGNED_BYTE, level.rgba.data());
    } else {
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, level.rgba.data());
    }
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, UiAtlas::kMipLevels - 1);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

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

void Renderer2D::Impl::quad(const Vec2 corners[4], const Vec2 uvs[4], Color top, Color bottom,
                            Color outline, const float params[4], Mode mode) {
  if (batches.empty()) startBatch(false, {});  // drawing without begin(): keep it safe
  if (batches.back().quadCount > 0 && batches.back().mode != mode) {
    Batch next = batches.back();
    next.firstQuad = vertices.size() / 4;
    next.quadCount = 0;
    batches.push_back(next);
  }
  batches.back().mode = mode;
  const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
  const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
  const float width = std::min(maxX, clip.x + clip.width) - std::max(minX, clip.x);
  const float height = std::min(maxY, clip.y + clip.height) - std::max(minY, clip.y);
  if (width <= 0 || height <= 0) return;  // wholly outside the window or the clip
  pixelsQueued += static_cast<double>(width) * height;
  // Corners in the order top-left, top-right, bottom-left, bottom-right.
  for (int i = 0; i < 4; ++i) {
    UiVertex v{corners[i].x, corners[i].y, uvs[i].x, uvs[i].y, i < 2 ? top : bottom, outline,
               {params[0], params[1], params[2], params[3]}};
    vertices.push_back(v);
  }
  ++batches.back().quadCount;
}

void Renderer2D::Impl::startBatch(bool clipped, const Rect& rect) {
  Batch b{vertices.size() / 4, 0, kRoundedRect, clipped, {0, 0, 0, 0}};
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
}

UiArt UiArt::build(const std::filesystem::path& fontFile) {
  UiArt art;
  art.font = std::make_unique<Font>(fontFile);
  art.atlas = std::make_unique<UiAtlas>(*art.font);
  return art;
}

Renderer2D::Renderer2D(UiArt art) : impl_(std::make_unique<Impl>(std::move(art))) {}
Renderer2D::~Renderer2D() = default;

void Renderer2D::begin(int windowWidth, int windowHeight) {
  impl_->windowWidth = std::max(windowWidth, 1);
  impl_->windowHeight = std::max(windowHeight, 1);
  impl_->vertices.clear();
  impl_->batches.clear();
  impl_->pixelsQueued = 0;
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
  const float halfW = rect.width * 0.5f, halfH = rect.height * 0.5f;
  const float radius = std::clamp(style.cornerRadius, 0.f, std::min(halfW, halfH));
  const float params[4] = {halfW, halfH, radius, std::max(style.outlineWidth, 0.f)};
  // One pixel of margin so the antialiased edge is not cut off.
  const float m = 1;
  const Vec2 corners[4] = {{rect.x - m, rect.y - m}, {rect.x + rect.width + m, rect.y - m},
                           {rect.x - m, rect.y + rect.height + m},
                           {rect.x + rect.width + m, rect.y + rect.height + m}};
  const Vec2 local[4] = {{-halfW - m, -halfH - m}, {halfW + m, -halfH - m},
                         {-halfW - m, halfH + m}, {halfW + m, halfH + m}};
  impl_->quad(corners, local, style.fill, bottom, style.outline, params, kRoundedRect);
}

void Renderer2D::drawSprite(std::string_view name, const Rect& rect, Color tint,
                            float rotationDegrees) {
  if (tint.a <= 0) return;
  std::optional<AtlasRegion> region = impl_->atlas->sprite(name);
  if (!region) {
    fillRect(rect, Color{1, 0, 1, 1});
    return;
  }
  const float cx = rect.x + rect.width * 0.5f, cy = rect.y + rect.height * 0.5f;
  const float angle = rotationDegrees * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  Vec2 corners[4];
  const Vec2 offsets[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    float ox = offsets[i].x * rect.width * 0.5f, oy = offsets[i].y * rect.height * 0.5f;
    corners[i] = {cx + c * ox - s * oy, cy + s * ox + c * oy};
  }
  const Vec2 uvs[4] = {{region->u0, region->v0}, {region->u1, region->v0},
                       {region->u0, region->v1}, {region->u1, region->v1}};
  const float params[4] = {0, 0, 0, 0};
  impl_->quad(corners, uvs, tint, tint, {0, 0, 0, 0}, params, kSprite);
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
  const std::size_t quads = d.vertices.size() / 4;
  if (quads == 0) return;
  glBindVertexArray(d.vao.get());
  glBindBuffer(GL_ARRAY_BUFFER, d.vertexBuffer.get());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(UiVertex)),
               d.vertices.data(), GL_STREAM_DRAW);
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
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const Program& program : d.programs) {
    glUseProgram(program.get());
    glUniform2f(glGetUniformLocation(program.get(), "uWindowSize"),
                static_cast<float>(d.windowWidth), static_cast<float>(d.windowHeight));
    glUniform1i(glGetUniformLocation(program.get(), "uAtlas"), 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, d.texture.get());
  for (const Batch& b : d.batches) {
    if (b.quadCount == 0) continue;
    if (b.clipped) {
      if (b.clip[2] <= 0 || b.clip[3] <= 0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(b.clip[0], b.clip[1], b.clip[2], b.clip[3]);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glUseProgram(d.programs[b.mode].get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(GLuint)));
    ++d.drawCalls;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

bool Renderer2D::hasSprite(std::string_view name) const { return impl_->atlas->sprite(name).has_value(); }
const Font& Renderer2D::font() const { return *impl_->font; }
int Renderer2D::lastFrameDrawCalls() const { return impl_->drawCalls; }
double Renderer2D::lastFramePixels() const { return impl_->pixelsDrawn; }

}  // namespace engine::gl
