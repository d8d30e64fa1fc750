/*
 * Turns a sprite name and a pixel size into a square picture. Small functions build closures that
 * give the signed distance from a point to a shape, and combinators such as unite, cutOut and grow
 * wrap those closures into bigger ones, so nothing is evaluated until a Canvas fills with the
 * result. Canvas::fill then calls the closure once per pixel and blends the colour over what
 * earlier fills left, which makes the order of fills the stacking order. drawSprite creates the
 * canvas, drawSpriteInto picks the fills by name, and the finished picture is moved out at the
 * end.
 */
#include "platform/render/gl/SpriteArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>

namespace engine::gl {

namespace {

// Shapes are distance functions over the unit square (x right, y down): negative inside,
// in units of the square's side.
using Shape2D = std::function<float(Vec2)>;

constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
float dot2(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
float len(Vec2 v) { return std::sqrt(dot2(v, v)); }
// With y pointing down, a positive angle turns clockwise on screen: {1, 0} turned by 90 degrees
// becomes {0, 1}, which is downward.
Vec2 turn(Vec2 v, float degrees) {
  float c = std::cos(degrees * kDeg), s = std::sin(degrees * kDeg);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}
Vec2 onCircle(Vec2 centre, float radius, float degrees) {
  return {centre.x + radius * std::cos(degrees * kDeg), centre.y + radius * std::sin(degrees * kDeg)};
}

Shape2D circle(Vec2 c, float r) {
  return [=](Vec2 p) { return len(sub(p, c)) - r; };
}

// The point is turned back by `degrees` about the centre, so the rest can work in the box's own
// axes. Rounding does not enlarge the box: the half extents shrink by `corner` and the distance
// drops by it again. With half.x 0.22 and corner 0.04, a point 0.22 to the side has q.x = 0.04 and
// so distance 0.04 - 0.04 = 0.
Shape2D box(Vec2 c, Vec2 half, float corner = 0, float degrees = 0) {
  return [=](Vec2 p) {
    Vec2 v = turn(sub(p, c), -degrees);
    Vec2 q{std::fabs(v.x) - half.x + corner, std::fabs(v.y) - half.y + corner};
    Vec2 outside{std::max(q.x, 0.f), std::max(q.y, 0.f)};
    // The first term measures points outside the shrunken box, the second is negative only for
    // points inside it; one of the two is zero at any point.
    return len(outside) + std::min(std::max(q.x, q.y), 0.f) - corner;
  };
}

// h is how far along the segment the nearest point lies, clamped so that the ends come out round.
// a and b must differ, or the division is 0 / 0.
Shape2D capsule(Vec2 a, Vec2 b, float r) {
  return [=](Vec2 p) {
    Vec2 pa = sub(p, a), ba = sub(b, a);
    float h = std::clamp(dot2(pa, ba) / dot2(ba, ba), 0.f, 1.f);
    return len({pa.x - ba.x * h, pa.y - ba.y * h}) - r;
  };
}

// Any simple polygon, corners in order.
Shape2D polygon(std::vector<Vec2> v) {
  // Keeps the smallest squared distance to an edge and takes one root at the end. Needs at least
  // one corner, and no corner repeated right after itself, since an edge of length zero would
  // divide by zero.
  return [v = std::move(v)](Vec2 p) {
    float d = dot2(sub(p, v[0]), sub(p, v[0])), sign = 1;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      Vec2 e = sub(v[j], v[i]), w = sub(p, v[i]);
      float h = std::clamp(dot2(w, e) / dot2(e, e), 0.f, 1.f);
      Vec2 b{w.x - e.x * h, w.y - e.y * h};
      d = std::min(d, dot2(b, b));
      bool above = p.y >= v[i].y, below = p.y < v[j].y, left = e.x * w.y > e.y * w.x;
      // The three flags agree just when the edge crosses the point's row on one particular side of
      // it, and each such crossing flips inside and outside. Pairing >= with < counts a corner
      // shared by two edges only once, and as only the parity matters the corners may run either
      // way round.
      if (above == below && below == left) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}

// A band of `thickness` along a circle from angle `from` to `to` (degrees, clockwise on
// screen from +x), with round ends.
Shape2D arc(Vec2 c, float r, float thickness, float from, float to) {
  return [=](Vec2 p) {
    Vec2 v = sub(p, c);
    float angle = std::atan2(v.y, v.x) / kDeg;
    // atan2 gives -180..180, and the added 720 keeps fmod's argument positive for the angles used
    // here. For an arc from 180 to 360, a point straight above the centre has angle -90, so along
    // = 450 mod 360 = 90, which is within the span of 180.
    float along = std::fmod(angle - from + 720.0f, 360.0f);
    if (along <= to - from) return std::fabs(len(v) - r) - thickness * 0.5f;
    // Beyond the span the nearest part of the band is one of its end points, and a disc of half
    // the thickness round each makes the round ends.
    float ends = std::min(len(sub(p, onCircle(c, r, from))), len(sub(p, onCircle(c, r, to))));
    return ends - thickness * 0.5f;
  };
}

// The smallest distance wins. Where parts overlap, the value inside is only a bound on the true
// distance, so an outline of the result can show seams along hidden edges. An empty list yields
// 1e9, outside everywhere.
Shape2D unite(std::initializer_list<Shape2D> parts) {
  return [v = std::vector<Shape2D>(parts)](Vec2 p) {
    float d = 1e9f;
    for (const Shape2D& s : v) d = std::min(d, s(p));
    return d;
  };
}
// Negating a distance swaps inside and outside, so this is the intersection of the shape with
// everything but the hole.
Shape2D cutOut(Shape2D shape, Shape2D hole) {
  return [=](Vec2 p) { return std::max(shape(p), -hole(p)); };
}
Shape2D intersect(Shape2D a, Shape2D b) {
  return [=](Vec2 p) { return std::max(a(p), b(p)); };
}
Shape2D grow(Shape2D s, float by) {  // also rounds the corners
  return [=](Vec2 p) { return s(p) - by; };
}
// The band is centred on the edge, so the result reaches half of `thickness` beyond the original
// shape.
Shape2D outline(Shape2D s, float thickness) {
  return [=](Vec2 p) { return std::fabs(s(p)) - thickness * 0.5f; };
}
// Reflects the point rather than the shape, about the middle of the unit square at x = 0.5.
Shape2D mirrored(Shape2D s) {
  return [=](Vec2 p) { return s({1 - p.x, p.y}); };
}

constexpr Color kWhite{1, 1, 1, 1};

class Canvas {
 public:
  explicit Canvas(int size) : image_(size, size), size_(size) {}

  // Paints `shape` in `color` over what is there, antialiased over one pixel.
  void fill(const Shape2D& shape, Color color) {
    const float n = static_cast<float>(size_);
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        // Samples at the pixel's centre, then scales the distance from square sides to pixels so
        // that the edge is one pixel wide at any size.
        float d = shape({(static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n}) * n;
        // An edge through the pixel's centre gives 0.5; half a pixel further in gives 1, half a
        // pixel further out gives 0.
        float coverage = std::clamp(0.5f - d, 0.f, 1.f);
        if (coverage <= 0) continue;
        float a = color.a * coverage;
        std::uint8_t* px = image_.pixel(x, y);
        // Source-over blending with premultiplied colour. White at alpha 0.28, fully covering an
        // empty pixel, stores round(0.28 * 255) = 71 in all four channels.
        const float src[4] = {color.r * a, color.g * a, color.b * a, a};
        for (int i = 0; i < 4; ++i)
          px[i] = static_cast<std::uint8_t>(std::lround(src[i] * 255.0f + px[i] * (1 - a)));
      }
  }
  // Moves the picture out, so it must be the last call on a canvas.
  Image take() { return std::move(image_); }

 private:
  Image image_;
  int size_;
};

// Outer and inner corners alternate every 36 degrees; starting at -90 puts the first point
// straight up.
std::vector<Vec2> starCorners(Vec2 c, float outer, float inner) {
  std::vector<Vec2> corners;
  for (int i = 0; i < 10; ++i)
    corners.push_back(onCircle(c, i % 2 ? inner : outer, -90.0f + 36.0f * static_cast<float>(i)));
  return corners;
}

// The default centre lies below the middle because the star reaches 0.44 up but only 0.44 * sin 54
// = 0.36 down. Growing by 0.025 rounds the points and moves the top one from y = 0.09 to 0.065.
Shape2D starShape(float scale, Vec2 c = {0.5f, 0.53f}) {
  return grow(polygon(starCorners(c, 0.44f * scale, 0.19f * scale)), 0.025f * scale);
}

void drawStar(Canvas& c) {
  // A lighter inner star gives the tinted star a bevel.
  c.fill(starShape(1), {0.84f, 0.84f, 0.84f, 1});
  c.fill(starShape(0.8f, {0.5f, 0.525f}), kWhite);
}

void drawEmptyStar(Canvas& c) {
  c.fill(starShape(1), {1, 1, 1, 0.28f});
  c.fill(outline(starShape(1), 0.07f), kWhite);
}

// The shackle goes first so that the body, from y = 0.41 down, hides the ends of its legs. The
// keyhole is cut out rather than painted, which leaves it transparent.
void drawLock(Canvas& c) {
  c.fill(unite({arc({0.5f, 0.38f}, 0.19f, 0.09f, 180, 360),
                capsule({0.31f, 0.38f}, {0.31f, 0.52f}, 0.045f),
                capsule({0.69f, 0.38f}, {0.69f, 0.52f}, 0.045f)}),
         {0.85f, 0.85f, 0.85f, 1});
  Shape2D keyhole = unite({circle({0.5f, 0.62f}, 0.065f), box({0.5f, 0.71f}, {0.03f, 0.08f}, 0.02f)});
  c.fill(cutOut(box({0.5f, 0.66f}, {0.31f, 0.25f}, 0.07f), keyhole), kWhite);
}

// Everything is in unit-square coordinates. The last corner of `window` must lie on its lower
// edge, because drawCar places the highlight from it.
struct CarLook {
  Color paint;
  std::vector<Vec2> body;
  std::vector<Vec2> window;
  std::vector<float> pillars;  // x of the bars splitting the window
  Vec2 rearWheel, frontWheel;
  float wheelRadius;
};

void drawCar(Canvas& c, const CarLook& car) {
  Shape2D body = grow(polygon(car.body), 0.02f);
  Shape2D wheels = unite({circle(car.rearWheel, car.wheelRadius), circle(car.frontWheel, car.wheelRadius)});
  // Arches are 0.025 wider than the wheels, so once the wheels are painted a ring of the dark
  // silhouette stays visible round each.
  Shape2D arches = unite({circle(car.rearWheel, car.wheelRadius + 0.025f),
                          circle(car.frontWheel, car.wheelRadius + 0.025f)});
  const Color dark{0.10f, 0.10f, 0.13f, 1};
  c.fill(grow(unite({body, wheels}), 0.028f), dark);  // outline: reads on any background
  c.fill(cutOut(body, arches), car.paint);
  Color shine{std::min(car.paint.r + 0.3f, 1.f), std::min(car.paint.g + 0.3f, 1.f),
              std::min(car.paint.b + 0.3f, 1.f), 1};
  Shape2D window = grow(polygon(car.window), 0.01f);
  // A thin highlight 0.035 below the window's last corner: for a corner at y = 0.45 it is centred
  // on 0.485. Intersecting with the cut body keeps it off the arches and the background.
  c.fill(intersect(cutOut(body, arches), box({0.5f, car.window.back().y + 0.035f}, {0.44f, 0.012f})), shine);
  c.fill(window, {0.70f, 0.88f, 1.0f, 1});
  // The bars are taller than the windows and are clipped to the glass.
  for (float x : car.pillars) c.fill(intersect(window, box({x, 0.4f}, {0.018f, 0.3f})), car.paint);
  for (Vec2 w : {car.rearWheel, car.frontWheel}) {
    c.fill(circle(w, car.wheelRadius), {0.16f, 0.16f, 0.19f, 1});
    c.fill(circle(w, car.wheelRadius * 0.52f), {0.86f, 0.87f, 0.91f, 1});
    c.fill(circle(w, car.wheelRadius * 0.18f), {0.35f, 0.36f, 0.40f, 1});
  }
}

// Side views facing right: a low red sports car, a boxy blue off-roader and a yellow
// monster truck.
const CarLook& carLook(int which) {
  static const CarLook looks[3] = {
      {{0.92f, 0.16f, 0.14f, 1},
       {{0.07f, 0.60f}, {0.09f, 0.50f}, {0.30f, 0.45f}, {0.42f, 0.32f}, {0.64f, 0.31f},
        {0.77f, 0.44f}, {0.92f, 0.48f}, {0.94f, 0.58f}, {0.92f, 0.66f}, {0.08f, 0.66f}},
       {{0.45f, 0.36f}, {0.62f, 0.355f}, {0.71f, 0.445f}, {0.37f, 0.45f}},
       {0.55f},
       {0.25f, 0.66f},
       {0.76f, 0.66f},
       0.115f},
      {{0.16f, 0.46f, 0.96f, 1},
       {{0.08f, 0.40f}, {0.11f, 0.26f}, {0.62f, 0.26f}, {0.74f, 0.42f}, {0.91f, 0.46f},
        {0.93f, 0.66f}, {0.08f, 0.66f}},
       {{0.16f, 0.31f}, {0.60f, 0.31f}, {0.68f, 0.42f}, {0.16f, 0.42f}},
       {0.32f, 0.49f},
       {0.24f, 0.67f},
       {0.76f, 0.67f},
       0.125f},
      {{1.0f, 0.74f, 0.08f, 1},
       {{0.08f, 0.50f}, {0.09f, 0.36f}, {0.44f, 0.34f}, {0.52f, 0.18f}, {0.74f, 0.18f},
        {0.82f, 0.34f}, {0.92f, 0.38f}, {0.92f, 0.54f}, {0.08f, 0.56f}},
       {{0.555f, 0.23f}, {0.715f, 0.23f}, {0.765f, 0.335f}, {0.525f, 0.34f}},
       {},
       {0.24f, 0.70f},
       {0.76f, 0.70f},
       0.17f},
  };
  // `which` is not checked and must be 0, 1 or 2. The static table is initialised once even when
  // several threads ask for a car at the same time.
  return looks[which];
}

Shape2D pedalGrooves(float left, float right, std::initializer_list<float> ys) {
  std::vector<Shape2D> parts;
  for (float y : ys) parts.push_back(capsule({left, y}, {right, y}, 0.026f));
  // The closure holds its own copy of the parts, so it can outlive this call.
  return [parts](Vec2 p) {
    float d = 1e9f;
    for (const Shape2D& s : parts) d = std::min(d, s(p));
    return d;
  };
}

Shape2D arrowRight() {
  return unite({grow(polygon({{0.88f, 0.5f}, {0.50f, 0.14f}, {0.50f, 0.86f}}), 0.03f),
                box({0.32f, 0.5f}, {0.22f, 0.13f}, 0.04f)});
}

// Each tooth is turned by its own angle, so its 0.08 half extent points outward. Centred at 0.36,
// it spans radius 0.28 to 0.44 and overlaps the disc of 0.30, leaving no gap.
Shape2D gear() {
  std::vector<Shape2D> parts{circle({0.5f, 0.5f}, 0.30f)};
  for (int i = 0; i < 8; ++i) {
    float angle = 45.0f * static_cast<float>(i);
    parts.push_back(box(onCircle({0.5f, 0.5f}, 0.36f, angle), {0.08f, 0.075f}, 0.02f, angle));
  }
  Shape2D body = [parts](Vec2 p) {
    float d = 1e9f;
    for (const Shape2D& s : parts) d = std::min(d, s(p));
    return d;
  };
  return cutOut(body, circle({0.5f, 0.5f}, 0.125f));
}

Shape2D restartArrow() {
  const Vec2 c{0.5f, 0.52f};
  const float r = 0.29f, head = 290;
  Vec2 at = onCircle(c, r, head);
  Vec2 along{-std::sin(head * kDeg), std::cos(head * kDeg)};  // clockwise tangent
  Vec2 out{std::cos(head * kDeg), std::sin(head * kDeg)};
  // Places a point `a` ahead of the arc's end along the clockwise tangent and `o` outward from it,
  // so the arrowhead follows if `head` changes.
  auto point = [&](float a, float o) { return Vec2{at.x + along.x * a + out.x * o, at.y + along.y * a + out.y * o}; };
  return unite({arc(c, r, 0.12f, 20, head),
                grow(polygon({point(0.17f, 0), point(-0.03f, 0.15f), point(-0.03f, -0.15f)}), 0.015f)});
}

Shape2D musicNote(Vec2 head) {
  return [=](Vec2 p) {
    Vec2 v = turn(sub(p, head), 25);
    return len({v.x / 1.3f, v.y}) - 0.085f;
  };
}

// The names here and in spriteNames() must be kept in step: UiAtlas draws each listed name, and
// one without a branch here throws.
void drawSpriteInto(Canvas& c, std::string_view name) {
  const Vec2 mid{0.5f, 0.5f};
  if (name == "circle") c.fill(circle(mid, 0.45f), kWhite);
  else if (name == "star") drawStar(c);
  else if (name == "star_empty") drawEmptyStar(c);
  else if (name == "lock") drawLock(c);
  else if (name == "car0") drawCar(c, carLook(0));
  else if (name == "car1") drawCar(c, carLook(1));
  else if (name == "car2") drawCar(c, carLook(2));
  else if (name == "gas_pedal")
    c.fill(cutOut(grow(polygon({{0.30f, 0.10f}, {0.70f, 0.10f}, {0.66f, 0.88f}, {0.34f, 0.88f}}), 0.06f),
                  pedalGrooves(0.38f, 0.62f, {0.22f, 0.34f, 0.46f, 0.58f, 0.70f, 0.80f})),
           kWhite);
  else if (name == "brake_pedal")
    c.fill(cutOut(grow(polygon({{0.10f, 0.26f}, {0.90f, 0.26f}, {0.84f, 0.76f}, {0.16f, 0.76f}}), 0.06f),
                  pedalGrooves(0.24f, 0.76f, {0.38f, 0.51f, 0.64f})),
           kWhite);
  else if (name == "arrow_right") c.fill(arrowRight(), kWhite);
  else if (name == "arrow_left") c.fill(mirrored(arrowRight()), kWhite);
  else if (name == "pause")
    c.fill(unite({box({0.33f, 0.5f}, {0.11f, 0.34f}, 0.045f), box({0.67f, 0.5f}, {0.11f, 0.34f}, 0.045f)}),
           kWhite);
  else if (name == "home")
    c.fill(cutOut(unite({grow(polygon({{0.5f, 0.11f}, {0.92f, 0.48f}, {0.08f, 0.48f}}), 0.025f),
                         box({0.5f, 0.66f}, {0.29f, 0.24f}, 0.03f),
                         box({0.73f, 0.24f}, {0.05f, 0.10f}, 0.015f)}),
                  box({0.5f, 0.77f}, {0.085f, 0.15f}, 0.03f)),
           kWhite);
  else if (name == "restart") c.fill(restartArrow(), kWhite);
  else if (name == "next")
    c.fill(unite({grow(polygon({{0.15f, 0.16f}, {0.64f, 0.5f}, {0.15f, 0.84f}}), 0.03f),
                  box({0.77f, 0.5f}, {0.08f, 0.35f}, 0.035f)}),
           kWhite);
  else if (name == "play")
    c.fill(grow(polygon({{0.28f, 0.15f}, {0.85f, 0.5f}, {0.28f, 0.85f}}), 0.04f), kWhite);
  else if (name == "settings") c.fill(gear(), kWhite);
  else if (name == "exit")
    c.fill(unite({cutOut(outline(box({0.34f, 0.5f}, {0.24f, 0.38f}, 0.05f), 0.09f),
                         box({0.58f, 0.5f}, {0.08f, 0.15f})),
                  capsule({0.38f, 0.5f}, {0.74f, 0.5f}, 0.06f),
                  grow(polygon({{0.94f, 0.5f}, {0.72f, 0.29f}, {0.72f, 0.71f}}), 0.02f)}),
           kWhite);
  else if (name == "speaker")
    c.fill(unite({box({0.19f, 0.5f}, {0.10f, 0.14f}, 0.025f),
                  grow(polygon({{0.24f, 0.37f}, {0.48f, 0.16f}, {0.48f, 0.84f}, {0.24f, 0.63f}}), 0.02f),
                  arc({0.50f, 0.5f}, 0.20f, 0.075f, -50, 50),
                  arc({0.50f, 0.5f}, 0.35f, 0.075f, -50, 50)}),
           kWhite);
  else if (name == "music")
    c.fill(unite({musicNote({0.28f, 0.76f}), musicNote({0.70f, 0.68f}),
                  capsule({0.375f, 0.74f}, {0.375f, 0.24f}, 0.035f),
                  capsule({0.795f, 0.66f}, {0.795f, 0.16f}, 0.035f),
                  grow(polygon({{0.34f, 0.17f}, {0.83f, 0.08f}, {0.83f, 0.21f}, {0.34f, 0.30f}}), 0.01f)}),
           kWhite);
  else if (name == "ad") {
    Shape2D a = unite({capsule({0.20f, 0.67f}, {0.31f, 0.34f}, 0.045f),
                       capsule({0.31f, 0.34f}, {0.42f, 0.67f}, 0.045f),
                       capsule({0.25f, 0.56f}, {0.37f, 0.56f}, 0.035f)});
    // A D: a round-cornered box whose left corners a square box fills back in. They
    // share the whole left part, so no seam shows in the outline.
    Shape2D dShape = unite({box({0.63f, 0.5f}, {0.07f, 0.165f}),
                            box({0.685f, 0.5f}, {0.125f, 0.165f}, 0.15f)});
    c.fill(cutOut(box(mid, {0.45f, 0.31f}, 0.09f), unite({a, outline(dShape, 0.085f)})), kWhite);
  } else {
    throw std::invalid_argument("no sprite named \"" + std::string(name) + "\"");
  }
}

}  // namespace

// The views refer to string literals, so they stay valid for the whole run and UiAtlas can store
// them.
const std::vector<std::string_view>& spriteNames() {
  static const std::vector<std::string_view> names = {
      "lock", "star", "star_empty", "car0", "car1", "car2", "gas_pedal", "brake_pedal",
      "arrow_left", "arrow_right", "pause", "home", "restart", "next", "play", "settings",
      "exit", "circle", "speaker", "music", "ad"};
  return names;
}

Image drawSprite(std::string_view name, int size) {
  // Checked before the canvas exists, since the size sets its dimensions and divides the pixel
  // coordinates.
  if (size <= 0) throw std::invalid_argument("a sprite needs a positive size");
  Canvas canvas(size);
  drawSpriteInto(canvas, name);
  return canvas.take();
}

}  // namespace engine::gl
