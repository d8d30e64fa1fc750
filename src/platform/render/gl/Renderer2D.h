// The UI overlay, in window pixels with the origin at the top-left corner: rounded
// rectangles, named sprites and text. Calls between begin() and end() are queued and
// drawn by end() in as few draw calls as their overlaps allow: one per kind of quad
// (rect insides, rect edges, sprites, text) where nothing of another kind lies between.
//
//   Renderer2D ui;                          // after the Window (its GL context)
//   ui.begin(windowWidth, windowHeight);
//   ui.drawRect({20, 20, 200, 64}, {.fill = {1, 0.6f, 0.1f}, .cornerRadius = 16});
//   ui.drawSprite("star", {30, 28, 48, 48}, {1, 0.85f, 0.2f});
//   ui.drawText("PLAY", 120, 36, 32, {1, 1, 1}, Align::Centre);
//   ui.end();
//
// Sprite names are those of SpriteArt.h; an unknown name draws a magenta square so it
// is seen and fixed.
#pragma once

#include <filesystem>
#include <memory>
#include <string_view>

#include <epoxy/gl.h>

#include "platform/render/gl/Font.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/RenderMath.h"
#include "platform/render/gl/Scene3D.h"
#include "platform/render/gl/UiAtlas.h"

namespace engine::gl {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // top-left corner and size, in pixels
};

struct RectStyle {
  Color fill{1, 1, 1, 1};
  Color fillBottom{0, 0, 0, -1};  // alpha >= 0: a vertical gradient from fill to this
  float cornerRadius = 0;         // pixels; at most half the shorter side
  float outlineWidth = 0;         // pixels, drawn inside the rectangle's edge
  Color outline{0, 0, 0, 1};
};

struct TextOutline {
  Color color{0, 0, 0, 0};
  float width = 0;  // pixels around each glyph; up to about a fifth of the text size
};

// What the UI draws from: the font and the atlas of sprites and glyphs. Plain CPU work, the
// bulk of the UI's start-up cost, so it can be built on another thread while the window
// opens and shaders compile.
struct UiArt {
  std::unique_ptr<Font> font;
  std::unique_ptr<UiAtlas> atlas;

  static UiArt build(const std::filesystem::path& fontFile);  // throws std::runtime_error
  static UiArt build() { return build(Font::findUiFontFile()); }
};

class Renderer2D {
 public:
  Renderer2D() : Renderer2D(UiArt::build()) {}  // the UI font from Font::findUiFontFile()
  explicit Renderer2D(const std::filesystem::path& fontFile) : Renderer2D(UiArt::build(fontFile)) {}
  explicit Renderer2D(UiArt art);  // uploads the atlas; needs the GL context
  ~Renderer2D();
  Renderer2D(const Renderer2D&) = delete;
  Renderer2D& operator=(const Renderer2D&) = delete;

  void begin(int windowWidth, int windowHeight);
  void drawRect(const Rect& rect, const RectStyle& style);
  void fillRect(const Rect& rect, Color fill, float cornerRadius = 0);  // a plain drawRect
  // `tint` multiplies the sprite's colours; rotation turns it about the rect's centre
  // (degrees, clockwise on screen).
  void drawSprite(std::string_view name, const Rect& rect, Color tint = {1, 1, 1, 1},
                  float rotationDegrees = 0);
  // A picture in a texture of its own (top row first, premultiplied alpha, sampled like
  // the atlas), tinted.
  void drawPicture(GLuint texture, const Rect& rect, Color tint = {1, 1, 1, 1});
  // Puts `pixels` into `texture` (made when it has none) for drawPicture.
  static void uploadPicture(Texture& texture, const Image& pixels);
  // `y` is the top of the first line; `x` its left end, centre or right end by `align`.
  void drawText(std::string_view text, float x, float y, float pixelSize, Color color,
                Align align = Align::Left, TextOutline outline = {});
  // Text centred vertically in `rect`, placed horizontally by `align` (left edge, middle,
  // right edge of the rect).
  void drawTextInRect(std::string_view text, const Rect& rect, float pixelSize, Color color,
                      Align align = Align::Centre, TextOutline outline = {});
  Vec2 measureText(std::string_view text, float pixelSize) const;
  // Later calls draw only inside `rect` (window pixels) until clearClip().
  void setClip(const Rect& rect);
  void clearClip();
  void end();

  // Whether what is queued since begin() is opaque over the whole window (a full-window
  // panel): nothing drawn before end() would show, so the scene behind need not be drawn.
  bool coversWindow() const;
  // The whole pixels that what is queued since begin() paints with opaque colour (the
  // insides of opaque rects), appended to `areas`.
  void appendOpaqueAreas(std::vector<WindowArea>& areas) const;
  bool hasSprite(std::string_view name) const;
  const Font& font() const;
  int lastFrameDrawCalls() const;
  // Pixels the last frame's quads covered (overlaps counted each time): the UI's fill cost.
  // Quads that are fully transparent or outside the window or clip are not drawn at all.
  double lastFramePixels() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::gl
