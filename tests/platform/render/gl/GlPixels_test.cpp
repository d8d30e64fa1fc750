// Draws small known scenes into an offscreen window and checks the pixels. Skips when
// the machine cannot make an OpenGL 3.3 context.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/render/gl/Renderer2D.h"
#include "platform/render/gl/Renderer3D.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/Window.h"

namespace engine::gl {
namespace {

// The pixel positions and sizes in these tests are chosen for this window. Row 0 is the top of the
// picture.
constexpr int kWidth = 160, kHeight = 90;
constexpr Color kSky{0.2f, 0.4f, 0.9f, 1};
constexpr Color kGround{0.3f, 0.7f, 0.2f, 1};
constexpr Color kRed{1, 0, 0, 1};

// Flat light: ambient only, so a surface shows its own colour (times the slight
// up-facing ambient boost), and no fog, sun or checkers to guess around.
Scene3D plainScene() {
  Scene3D scene;
  // The camera looks along +z from a height of 2, so a shape at (0, 2, 0) lands in the middle of
  // the picture, 10 units ahead.
  scene.camera.position = {0, 2, -10};
  Environment& env = scene.environment;
  env.skyTop = env.skyHorizon = kSky;
  env.ground = kGround;
  env.groundTile = 0;
  env.showSun = false;
  env.shadows = false;
  // The directional light is black, which leaves the full white ambient as the only light. The
  // ground, facing up, then shows its own colour, while an upright face shows 0.82 of it.
  env.light = {0, 0, 0, 1};
  env.ambient = {1, 1, 1, 1};
  return scene;
}

// Sunlight along `lightDirection` with some ambient, shadows on, and the camera up behind
// the origin looking down at the ground there.
Scene3D sunlitScene(Vec3 lightDirection) {
  Scene3D scene = plainScene();
  Environment& env = scene.environment;
  env.shadows = true;
  env.lightDirection = lightDirection;
  env.light = {0.8f, 0.8f, 0.8f, 1};
  env.ambient = {0.3f, 0.3f, 0.3f, 1};
  scene.camera.position = {0, 8, -8};
  // Looking down 40 degrees from 8 units up, the middle of the view meets the ground about 9.5
  // units ahead, near z = 1.5. The shadow tests therefore look at ground spots around z = 2.
  scene.camera.rotation = axisAngle({1, 0, 0}, 40);
  return scene;
}

Scene3D sceneWith(Shape shape, const Mat4& model, Color color) {
  Scene3D scene = plainScene();
  scene.add(shape, model, color);
  return scene;
}

::testing::AssertionResult near(Color actual, Color expected, float tolerance = 0.03f) {
  // Each channel is compared by itself and a difference equal to the tolerance still passes. Alpha
  // is left out. The default 0.03 is between 7 and 8 steps of an 8-bit channel.
  if (std::fabs(actual.r - expected.r) <= tolerance && std::fabs(actual.g - expected.g) <= tolerance &&
      std::fabs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b
                                       << "), expected (" << expected.r << ", " << expected.g << ", "
                                       << expected.b << ")";
}

// A plain sum from 0 to 3, not an average. The tests use it to compare one spot with another in
// the same picture, mostly as a ratio.
float brightness(Color c) { return c.r + c.g + c.b; }

// Gives each test its own window and 3D renderer, so no shadow map or setting carries over from
// the test before. Tests either call `draw()`, or render the scene themselves, draw the UI over it
// and read the back buffer.
class GlPixels : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    try {
      window_ = std::make_unique<Window>(Window::Options{"render test", kWidth, kHeight, false, false});
    } catch (const std::runtime_error& e) {
      // The skip leaves SetUp at once and the test body does not run, so the body may count on a
      // window and a renderer. TearDown still runs, with the renderer pointers empty.
      GTEST_SKIP() << "no OpenGL context here: " << e.what();
    }
    renderer_ = std::make_unique<Renderer3D>();
  }
  void TearDown() override {
    // The renderers go before the window because their OpenGL objects belong to its context, which
    // must still exist when they are freed.
    ui_.reset();
    renderer_.reset();
    window_.reset();
  }

  Image draw(const Scene3D& scene) {
    // The picture is read straight after drawing, with no buffer swap between: after a swap the
    // back buffer's contents are undefined.
    renderer_->render(scene, kWidth, kHeight);
    return readBackBuffer(kWidth, kHeight);
  }
  Renderer2D& ui() {
    // Made on first use, so tests of the 3D view alone do without it. It needs the window's
    // context, so it cannot be made before SetUp has succeeded.
    if (!ui_) ui_ = std::make_unique<Renderer2D>();
    return *ui_;
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<Renderer3D> renderer_;
  std::unique_ptr<Renderer2D> ui_;
};

TEST_F(GlPixels, WindowReportsItsSize) {
  EXPECT_EQ(window_->sizeInPixels(), std::make_pair(kWidth, kHeight));
}

TEST_F(GlPixels, SkyGroundAndARedBox) {
  // The box spans 3 units around the middle of the view, so sky stays free above it and ground
  // below. Its front is upright, hence the 0.82 red.
  Image image = draw(sceneWith(Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3}), kRed));
  EXPECT_TRUE(near(image.color(kWidth / 2, 2), kSky)) << "sky at the top";
  EXPECT_TRUE(near(image.color(kWidth / 2, kHeight / 2), {0.82f, 0, 0, 1})) << "the box's face";
  EXPECT_TRUE(near(image.color(5, kHeight - 3), kGround)) << "ground at the bottom";
}

TEST_F(GlPixels, SkyFadesFromHorizonToTop) {
  Scene3D scene = plainScene();
  scene.environment.skyTop = {0, 0, 1, 1};
  scene.environment.skyHorizon = {1, 1, 1, 1};
  scene.environment.showGround = false;
  scene.camera.rotation = axisAngle({1, 0, 0}, -30);  // look up a little
  Image image = draw(scene);
  // Blue is 1 at both ends of the gradient, so red is what tells the height. With the ground
  // switched off, the bottom row shows sky as well.
  Color top = image.color(kWidth / 2, 0), low = image.color(kWidth / 2, kHeight - 1);
  EXPECT_LT(top.r, low.r) << "whiter towards the horizon";
  EXPECT_GT(top.b, 0.9f);
}

TEST_F(GlPixels, EveryShapeShowsFromAnySideAndMirrored) {
  struct Case {
    const char* what;
    Shape shape;
    Mat4 model;
  };
  const Quat turned = axisAngle({0, 1, 0}, 180);
  const Case cases[] = {
      {"box", Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3})},
      {"box turned round", Shape::Box, trs({0, 2, 0}, turned, {3, 3, 3})},
      {"box mirrored", Shape::Box, trs({0, 2, 0}, {}, {-3, 3, 3})},
      {"wedge from its high end", Shape::Wedge, trs({0, 2, 0}, turned, {3, 3, 3})},
      {"wedge from its low end", Shape::Wedge, trs({0, 1, 0}, {}, {3, 6, 3})},
      {"wedge mirrored", Shape::Wedge, trs({0, 2, 0}, turned, {3, 3, -3})},
      {"cylinder side on", Shape::Cylinder, trs({0, 2, 0}, axisAngle({0, 1, 0}, 90), {3, 3, 3})},
      {"cylinder end on", Shape::Cylinder, trs({0, 2, 0}, {}, {3, 3, 3})},
      {"sphere", Shape::Sphere, trs({0, 2, 0}, {}, {3, 3, 3})},
      {"sphere mirrored", Shape::Sphere, trs({0, 2, 0}, {}, {3, -3, 3})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A negative scale on one axis reverses the winding of the triangles. If that were not allowed
    // for when back faces are culled, the near faces would vanish and the inside would show.
    Image image = draw(sceneWith(c.shape, c.model, kRed));
    Color centre = image.color(kWidth / 2, kHeight / 2);
    // The limits are loose because the faces seen here lean at different angles and so take
    // different amounts of ambient light.
    EXPECT_GT(centre.r, 0.6f);
    EXPECT_LT(centre.g, 0.1f);
    EXPECT_LT(centre.b, 0.1f);
  }
}

TEST_F(GlPixels, NearerShapesHideFartherOnes) {
  Scene3D scene = plainScene();
  scene.add(Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3}), kRed);
  scene.add(Shape::Box, trs({0, 2, 5}, {}, {8, 8, 1}), {0, 0, 1, 1});  // behind, drawn after
  // The blue wall is both later in the list and farther away, so painting in list order would
  // leave it on top. The depth test is what keeps the red box in front.
  Image image = draw(scene);
  EXPECT_GT(image.color(kWidth / 2, kHeight / 2).r, 0.6f);
}

TEST_F(GlPixels, SeeThroughShapesBlendOverWhatIsBehind) {
  Scene3D scene = plainScene();
  // The film is added first although it is nearer. Drawn in that order it would blend with the sky
  // and then block the box by its depth. Blended last, at alpha 0.5, it leaves about half of the
  // box's 0.82 red, some 0.41, and adds a similar amount of blue.
  scene.add(Shape::Box, trs({0, 2, -3}, {}, {2, 2, 0.2f}), {0, 0, 1, 0.5f});
  scene.add(Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3}), kRed);
  Color centre = draw(scene).color(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 0.25f);
  EXPECT_GT(centre.b, 0.25f);
}

TEST_F(GlPixels, SunShadowFallsOnTheGroundBelowABox) {
  struct Case {
    bool shadows;
    bool darkened;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.shadows ? "shadows on" : "shadows off");
    Scene3D scene = sunlitScene({0, -1, 0});
    scene.environment.shadows = c.shadows;
    // With the sun straight overhead, the shadow covers x from -1 to 1 and z from 1 to 3. The
    // sight line from the camera to (0, 0, 2) passes the box's height at about z = -1.75, well
    // before the box, so the box does not hide its own shadow.
    scene.add(Shape::Box, trs({0, 3, 2}, {}, {2, 0.5f, 2}), kRed);
    // This must use the same camera and aspect ratio as the drawing, or the ground spots would be
    // looked up at the wrong pixels.
    const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
    auto under = worldToScreen(vp, {0, 0, 2}, kWidth, kHeight);
    auto beside = worldToScreen(vp, {4, 0, 2}, kWidth, kHeight);
    ASSERT_TRUE(under && beside);
    Image image = draw(scene);
    float shaded = brightness(image.color(int(under->x), int(under->y)));
    float lit = brightness(image.color(int(beside->x), int(beside->y)));
    if (c.darkened) {
      // In full shadow just the ambient part is left, 0.3 of 0.3 + 0.8, or roughly 27 percent. The
      // limit of 60 percent leaves room for soft shadow edges.
      EXPECT_LT(shaded, lit * 0.6f);
    } else {
      EXPECT_NEAR(shaded, lit, 0.05f);
    }
  }
}

TEST_F(GlPixels, ShadowsFollowAShapeThatMovesAfterStandingStill) {
  // Standing still long enough puts the box into the kept course map; once it moves, its
  // shadow must go with it and not stay behind.
  Scene3D scene = sunlitScene({0, -1, 0});
  const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
  auto left = worldToScreen(vp, {-3, 0, 2}, kWidth, kHeight);
  auto right = worldToScreen(vp, {3, 0, 2}, kWidth, kHeight);
  ASSERT_TRUE(left && right);
  auto shadeAt = [&](float boxX) {
    // The list is filled afresh with the same single box, so its x is the one thing that can
    // differ from the frame before. The pair returned is the brightness of the left spot, then of
    // the right.
    scene.meshes.clear();
    scene.add(Shape::Box, trs({boxX, 3, 2}, {}, {2, 0.5f, 2}), kRed);
    Image image = draw(scene);
    return std::pair{brightness(image.color(int(left->x), int(left->y))),
                     brightness(image.color(int(right->x), int(right->y)))};
  };
  std::pair<float, float> parked;
  for (int frame = 0; frame < 40; ++frame) parked = shadeAt(-3);
  EXPECT_LT(parked.first, parked.second * 0.6f) << "the parked box shades the left spot";
  // One frame only: a shadow that took several frames to catch up would fail here.
  auto moved = shadeAt(3);
  EXPECT_LT(moved.second, moved.first * 0.6f) << "the shadow went with the box at once";
}

TEST_F(GlPixels, ShapesOutOfViewStillCastTheirShadowsIntoIt) {
  // A roof behind and above the camera, seen by the low sun but not by the camera, shades
  // the ground ahead: a shape and a mesh given triangle by triangle alike.
  const Vec3 roof[] = {{-2, 10, -13}, {2, 10, -13}, {-2, 10, -11}, {2, 10, -11}};
  const Vec3 up[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  const std::uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
  for (bool custom : {false, true}) {
    SCOPED_TRACE(custom ? "mesh" : "shape");
    // A new renderer for each case, so that a shadow kept from the shape's round cannot darken the
    // ground for the mesh.
    renderer_ = std::make_unique<Renderer3D>();
    // This sun drops one unit for each unit it travels along +z. The roof, 10 up and between z =
    // -13 and -11, therefore throws its shadow between z = -3 and -1, around the spot at z = -2.
    // The other spot, at x = 5, lies outside its width of -2 to 2.
    Scene3D scene = sunlitScene({0, -1, 1});
    // The mesh is passed as arrays with their lengths, 4 corners and 6 indices, and the lengths
    // have to match the arrays. Its two triangles form a rectangle of the same width and depth as
    // the box in the other case.
    if (custom) scene.customMeshes.push_back({{7, roof, up, 4, triangles, 6}, identity(), kRed});
    else scene.add(Shape::Box, trs({0, 10, -12}, {}, {4, 0.2f, 2}), kRed);
    const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
    // Were the roof in view, the test would pass even if shapes outside the view were dropped from
    // the shadows.
    ASSERT_FALSE(worldToScreen(vp, {0, 10, -12}, kWidth, kHeight)) << "the roof is out of view";
    auto under = worldToScreen(vp, {0, 0, -2}, kWidth, kHeight);
    auto beside = worldToScreen(vp, {5, 0, -2}, kWidth, kHeight);
    ASSERT_TRUE(under && beside);
    Image image = draw(scene);
    EXPECT_LT(brightness(image.color(int(under->x), int(under->y))),
              brightness(image.color(int(beside->x), int(beside->y))) * 0.6f);
  }
}

TEST_F(GlPixels, AMovingShapeLeavesNoShadowBehindAndKeepsTheStillOnes) {
  // The frame's map is mended only where the moving shapes were drawn the frame before:
  // their old shadow must go, and a parked shape's shadow they passed over must stay.
  Scene3D scene = sunlitScene({0, -1, 0});
  const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
  const float spots[] = {-3, 0, 3};  // x of the ground spots looked at; the parked box is over -3
  std::vector<Vec2> onScreen;
  for (float x : spots) {
    auto p = worldToScreen(vp, {x, 0, 2}, kWidth, kHeight);
    ASSERT_TRUE(p);
    onScreen.push_back({p->x, p->y});
  }
  const float lit = brightness(draw(plainScene()).color(int(onScreen[1].x), int(onScreen[1].y)));
  // Draws one frame and returns a character for each spot from left to right: "##." means shadow
  // at x = -3 and 0 and light at 3. Each call is a frame the renderer remembers, so the order of
  // the calls matters.
  auto shadedSpots = [&](float movingX) {
    scene.meshes.clear();
    scene.add(Shape::Box, trs({-3, 3, 2}, {}, {2, 0.5f, 2}), kRed);
    scene.add(Shape::Box, trs({movingX, 2, 2}, {}, {1.5f, 0.5f, 1.5f}), kRed);
    Image image = draw(scene);
    std::string shaded;
    for (Vec2 p : onScreen) shaded += brightness(image.color(int(p.x), int(p.y))) < lit * 0.6f ? '#' : '.';
    return shaded;
  };
  // The second box creeps from x = 7 to 7.39, so it is at a new place in each frame while the
  // first one stands still. Its shadow stays well to the right of the spots.
  for (int frame = 0; frame < 40; ++frame) shadedSpots(7 + 0.01f * frame);  // the parked box settles
  struct Step {
    float movingX;
    const char* shaded;  // at the spots, '#' in shadow
  };
  // At -3 the moving box is right under the parked one and their shadows overlap. The next step is
  // the hard one: clearing the moving shadow there must not take the parked one with it. The last
  // step, at 7, leaves the parked shadow alone.
  const Step steps[] = {{0, "##."}, {3, "#.#"}, {-3, "#.."}, {3, "#.#"}, {7, "#.."}};
  for (const Step& step : steps) EXPECT_EQ(shadedSpots(step.movingX), step.shaded) << "moving box at x " << step.movingX;
}

TEST_F(GlPixels, ARoadRunningFarPastTheShadowsStaysWholeAndKeepsItsFilms) {
  // Far beyond the shadow map the road is drawn with a cheaper program: no seam may open
  // where the two meet, and see-through water lying on the road must show near and far.
  Scene3D scene = plainScene();
  Environment& env = scene.environment;
  // Without ground, any gap in the road shows the sky colour. The fog begins far beyond the road's
  // end at z = 300, so it cannot tint the road towards the sky either.
  env.showGround = false;
  env.fogStart = env.fogEnd = 1e4f;
  env.shadows = true;
  env.shadowDistance = 10;
  env.lightDirection = {0, -1, 0.2f};
  env.light = {0.8f, 0.8f, 0.8f, 1};
  env.ambient = {0.3f, 0.3f, 0.3f, 1};
  scene.camera.position = {0, 6, -10};
  scene.camera.rotation = axisAngle({1, 0, 0}, 12);
  const Vec3 corners[] = {{-4, 0, -20}, {4, 0, -20}, {-4, 0, 300}, {4, 0, 300}};
  const Vec3 up[] = {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}};
  const std::uint32_t triangles[] = {0, 2, 1, 1, 2, 3};
  scene.customMeshes.push_back({{1, corners, up, 4, triangles, 6}, identity(), kRed});
  constexpr Color kWater{0, 0, 1, 0.6f};
  const float films[] = {2, 25};
  // Each film is 0.2 high with its centre at 0.1, so its underside lies exactly in the road's
  // surface. It reaches from x = -1.5 to 1.5, which leaves the line at x = -2 clear for the gap
  // check.
  for (float z : films) scene.add(Shape::Box, trs({0, 0.1f, z}, {}, {3, 0.2f, 4}), kWater);
  const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
  Image image = draw(scene);
  for (float z : films) {
    auto film = worldToScreen(vp, {0, 0, z}, kWidth, kHeight);
    ASSERT_TRUE(film);
    Color c = image.color(int(film->x), int(film->y));
    // At alpha 0.6 the water outweighs the 0.4 that is left of the road's red, so blue wins
    // wherever the film is drawn.
    EXPECT_GT(c.b, c.r) << "the film at z " << z << " shows over the road";
  }
  auto nearRoad = worldToScreen(vp, {-2, 0, 0}, kWidth, kHeight), farRoad = worldToScreen(vp, {-2, 0, 290}, kWidth, kHeight);
  ASSERT_TRUE(nearRoad && farRoad);
  ASSERT_LT(nearRoad->y, kHeight);
  for (int y = int(farRoad->y) + 1; y < int(nearRoad->y); ++y) {
    // A straight line in the world is straight on screen too, so the column for each row comes
    // from linear interpolation between the two projected ends.
    const int x = int(nearRoad->x + (farRoad->x - nearRoad->x) * (y - nearRoad->y) / (farRoad->y - nearRoad->y));
    ASSERT_FALSE(near(image.color(x, y), kSky, 0.1f)) << "a gap in the road at row " << y;
  }
}

TEST_F(GlPixels, ParticlesGlowOrCover) {
  Scene3D scene = plainScene();
  scene.add(Shape::Box, trs({0, 2, 2}, {}, {10, 10, 1}), {0.2f, 0.2f, 0.2f, 1});
  scene.particles.push_back({{-1.5f, 2, 0}, 1.5f, {1, 0.6f, 0.1f, 1}, 1});      // fire: adds
  scene.particles.push_back({{1.5f, 2, 0}, 1.5f, {0.05f, 0.05f, 0.05f, 1}, 0});  // soot: covers
  const Mat4 vp = Renderer3D::viewProjection(scene.camera, float(kWidth) / kHeight);
  auto fire = worldToScreen(vp, {-1.5f, 2, 0}, kWidth, kHeight);
  auto soot = worldToScreen(vp, {1.5f, 2, 0}, kWidth, kHeight);
  ASSERT_TRUE(fire && soot);
  Image image = draw(scene);
  // Read midway between the two particles. The wall's grey of 0.2 shows at about 0.16 a channel,
  // so its brightness is near 0.5.
  const float wall = brightness(image.color(kWidth / 2, kHeight / 2));
  Color fireColor = image.color(int(fire->x), int(fire->y));
  // Added light can bring up to 1 + 0.6 + 0.1 = 1.7 on top of the wall, while covering soot of
  // 0.05 a channel brings the sum down towards 0.15.
  EXPECT_GT(brightness(fireColor), wall + 0.8f);
  EXPECT_GT(fireColor.r, fireColor.b);
  EXPECT_LT(brightness(image.color(int(soot->x), int(soot->y))), wall * 0.6f);
}

TEST_F(GlPixels, LowerRenderResolutionIsScaledUpToTheWindow) {
  // 40 x 24 is not quite the window's 16:9 shape. The box, sky and ground must still show at the
  // same places once the picture is stretched.
  renderer_->setRenderResolution(40, 24);
  EXPECT_EQ(renderer_->renderResolution(), std::make_pair(40, 24));
  Scene3D scene = sceneWith(Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3}), kRed);
  Image image = draw(scene);
  EXPECT_TRUE(near(image.color(kWidth / 2, kHeight / 2), {0.82f, 0, 0, 1}));
  EXPECT_TRUE(near(image.color(kWidth / 2, 1), kSky));
  EXPECT_TRUE(near(image.color(5, kHeight - 3), kGround));
  // Scaled up from a quarter of the size, the box's edge blurs over several pixels.
  auto redness = [&](const Image& im, int x) { return im.color(x, kHeight / 2).r; };
  int blurred = 0;
  // Counts the pixels along the middle row whose red is neither near 0 nor the full 0.82 of the
  // box. Sky and ground, at 0.2 and 0.3, fall in this range in both pictures, so it is the
  // difference between the two counts that shows the blur.
  for (int x = 0; x < kWidth; ++x) blurred += redness(image, x) > 0.1f && redness(image, x) < 0.7f;
  // Zero by zero goes back to drawing at the window's own size.
  renderer_->setRenderResolution(0, 0);
  Image sharp = draw(scene);
  int sharpEdge = 0;
  for (int x = 0; x < kWidth; ++x) sharpEdge += redness(sharp, x) > 0.1f && redness(sharp, x) < 0.7f;
  EXPECT_GT(blurred, sharpEdge);
}

TEST_F(GlPixels, UiRectanglesSpritesAndText) {
  Scene3D scene = plainScene();
  scene.environment.showGround = false;
  renderer_->render(scene, kWidth, kHeight);
  Renderer2D& overlay = ui();
  overlay.begin(kWidth, kHeight);
  overlay.fillRect({10, 10, 50, 30}, {1, 1, 1, 1});
  // A radius of 20 on a 40 x 40 rectangle makes a full circle around (90, 30). The pixel at (71,
  // 11) is about 27 away from that centre, so the sky shows there.
  overlay.fillRect({70, 10, 40, 40}, {1, 1, 1, 1}, 20);
  overlay.drawRect({115, 10, 40, 40}, {.fill = {1, 1, 0, 1}, .outlineWidth = 4, .outline = {0, 0, 0, 1}});
  overlay.drawSprite("circle", {10, 50, 30, 30}, {0, 1, 0, 1});
  overlay.drawText("Hi!", 50, 52, 28, {1, 1, 1, 1});
  overlay.end();
  EXPECT_EQ(overlay.lastFrameDrawCalls(), 4)
      << "one draw for each run of one kind: a large rect's plain inside, rect edges, sprite, text";
  Image image = readBackBuffer(kWidth, kHeight);

  EXPECT_TRUE(near(image.color(35, 25), {1, 1, 1, 1})) << "inside the plain rect";
  EXPECT_TRUE(near(image.color(5, 5), kSky)) << "outside it";
  EXPECT_TRUE(near(image.color(90, 30), {1, 1, 1, 1})) << "inside the round rect";
  EXPECT_TRUE(near(image.color(71, 11), kSky)) << "its rounded corner";
  EXPECT_TRUE(near(image.color(135, 30), {1, 1, 0, 1})) << "outlined rect's fill";
  EXPECT_TRUE(near(image.color(116, 30), {0, 0, 0, 1})) << "its outline";
  EXPECT_TRUE(near(image.color(25, 65), {0, 1, 0, 1})) << "tinted circle sprite";
  EXPECT_TRUE(near(image.color(11, 51), kSky)) << "outside the circle";

  const Vec2 size = overlay.measureText("Hi!", 28);
  int inked = 0, strays = 0;
  for (int y = 52; y < kHeight; ++y)  // below the rectangles
    for (int x = 45; x < kWidth; ++x) {
      bool changed = !near(image.color(x, y), kSky, 0.1f);
      // The text starts at (50, 52), and the box allows 2 pixels around its measured size for soft
      // edges. The scan starts at x = 45, right of the circle sprite, so what it finds outside the
      // box can only be stray text.
      bool inBox = x >= 48 && x <= 52 + size.x && y >= 50 && y <= 54 + size.y;
      (inBox ? inked : strays) += changed;
    }
  EXPECT_GT(inked, 60) << "the text drew";
  EXPECT_EQ(strays, 0) << "nothing outside the measured box";
}

TEST_F(GlPixels, UiLargeRectIsSeamlessFromEdgeToEdge) {
  // Large enough to be drawn as a plain inside and its edge pieces: no seam, gap or
  // double blend may show where they meet.
  Scene3D scene = plainScene();
  // The sky has one colour from top to horizon, so without the ground the backdrop is even. Any
  // change along a row must then come from the rectangle itself.
  scene.environment.showGround = false;
  renderer_->render(scene, kWidth, kHeight);
  ui().begin(kWidth, kHeight);
  // The fill is see-through on purpose: at alpha 0.8 a strip blended twice would come out
  // different from its surroundings, which an opaque fill would hide.
  ui().drawRect({10, 10, 140, 70}, {.fill = {1, 1, 1, 0.8f}, .fillBottom = {0.2f, 0.2f, 0.2f, 0.8f}, .cornerRadius = 14,
                                    .outlineWidth = 3, .outline = {0, 0, 0, 1}});
  ui().end();
  Image image = readBackBuffer(kWidth, kHeight);
  // Starting 4 pixels in from each side keeps the scan clear of the 3 pixel outline and its soft
  // inner edge.
  for (int y = 14; y < 76; ++y) {
    const Color rowStart = image.color(80, y);
    for (int x = 14; x < 146; ++x) {
      if ((x < 24 || x > 135) && (y < 24 || y > 65)) continue;  // the rounded corners
      ASSERT_TRUE(near(image.color(x, y), rowStart, 0.005f)) << "one colour along row " << y << ", at x " << x;
    }
    ASSERT_LE(image.color(80, y).r, image.color(80, y - 1).r + 0.002f) << "darker towards the bottom, row " << y;
  }
  EXPECT_GT(image.color(80, 14).r, image.color(80, 75).r + 0.4f) << "the gradient";
  EXPECT_TRUE(near(image.color(11, 45), {0, 0, 0, 1})) << "the outline";
  EXPECT_TRUE(near(image.color(11, 11), kSky)) << "beyond the rounded corner";
}

TEST_F(GlPixels, UiQuadsStayInTheOrderTheyWereDrawn) {
  Scene3D scene = plainScene();
  scene.environment.showGround = false;
  renderer_->render(scene, kWidth, kHeight);
  Renderer2D& overlay = ui();
  overlay.begin(kWidth, kHeight);
  overlay.fillRect({5, 5, 100, 80}, {1, 1, 1, 1});
  overlay.drawText("HH", 10, 10, 40, {0, 0, 0, 1});
  // Putting this rectangle in the same draw as the white one would save a call but leave it under
  // the text.
  overlay.fillRect({10, 10, 20, 20}, {1, 0, 0, 1});  // over the text
  overlay.fillRect({120, 10, 20, 20}, {0, 1, 0, 1}); // beside everything: joins the red rect's draw
  overlay.end();
  Image image = readBackBuffer(kWidth, kHeight);
  EXPECT_TRUE(near(image.color(20, 20), {1, 0, 0, 1})) << "the red rect covers the text under it";
  EXPECT_TRUE(near(image.color(130, 20), {0, 1, 0, 1}));
  int inked = 0;
  // The red rectangle ends at row 30, so below it the letters are free, and dark pixels there are
  // text.
  for (int y = 32; y < 60; ++y)
    for (int x = 10; x < 80; ++x) inked += image.color(x, y).r < 0.5f;
  EXPECT_GT(inked, 40) << "the text shows over the white rect";
  EXPECT_EQ(overlay.lastFrameDrawCalls(), 4) << "white inside, edges, text, the two small rects";
}

TEST_F(GlPixels, UiPanelOverTheWholeWindowHidesWhatCameBefore) {
  struct Case {
    const char* what;
    RectStyle style;
    bool covers;
  };
  const Case cases[] = {
      {"opaque", {.fill = {0, 0, 1, 1}}, true},
      {"opaque with an opaque outline", {.fill = {0, 0, 1, 1}, .outlineWidth = 2, .outline = {0, 0, 0, 1}}, true},
      {"see-through", {.fill = {0, 0, 1, 0.9f}}, false},
      {"fading to see-through", {.fill = {0, 0, 1, 1}, .fillBottom = {0, 0, 1, 0.5f}}, false},
      {"rounded corners", {.fill = {0, 0, 1, 1}, .cornerRadius = 8}, false},
  };
  const float w = kWidth, h = kHeight;
  for (const Case& c : cases) {
    ui().begin(kWidth, kHeight);
    ui().fillRect({10, 10, 30, 30}, {1, 0, 0, 1});
    ui().drawRect({0, 0, w, h}, c.style);
    // Asked before `end()`, while the frame is still being put together. A panel counts as
    // covering when it is opaque all over, its outline and both ends of its gradient included, and
    // reaches into the window's corners.
    EXPECT_EQ(ui().coversWindow(), c.covers) << c.what;
    ui().end();
    // A covering panel drops the red rectangle drawn before it and leaves 160 x 90 = 14400 pixels.
    // Otherwise the rectangle's 30 x 30, with a pixel of margin on each side, adds 32 x 32 = 1024.
    EXPECT_DOUBLE_EQ(ui().lastFramePixels(), c.covers ? w * h : w * h + 32 * 32) << c.what;
  }
  ui().begin(kWidth, kHeight);
  ui().fillRect({0, 0, w, h}, {0, 0, 1, 1});
  ui().fillRect({10, 10, 30, 30}, {1, 0, 0, 1});
  EXPECT_TRUE(ui().coversWindow()) << "what is drawn over the panel still shows";
  ui().end();
  Image image = readBackBuffer(kWidth, kHeight);
  EXPECT_TRUE(near(image.color(25, 25), {1, 0, 0, 1}));
  EXPECT_TRUE(near(image.color(100, 60), {0, 0, 1, 1}));
  EXPECT_TRUE(near(image.color(0, 0), {0, 0, 1, 1})) << "out to the window's corner";
}

// What the UI paints over with opaque colour is left undrawn in the 3D view: the picture
// must not change by a single bit, at the panels' soft edges and round corners too.
TEST_F(GlPixels, TheViewBehindOpaqueUiIsLeftOutUnseen) {
  struct Case {
    const char* what;
    RectStyle style;
    bool clipped;
    bool hides;
  };
  const Case cases[] = {
      {"a rounded panel", {.fill = {0, 0.6f, 0.2f, 1}, .cornerRadius = 9}, false, true},
      {"with an outline", {.fill = {0, 0.6f, 0.2f, 1}, .cornerRadius = 6, .outlineWidth = 3, .outline = {1, 1, 1, 1}},
       false, true},
      {"clipped", {.fill = {0, 0.6f, 0.2f, 1}}, true, true},
      {"see-through", {.fill = {0, 0.6f, 0.2f, 0.9f}}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A red wall fills the view: a pixel wrongly left out shows the cleared sky colour.
    Scene3D scene = sceneWith(Shape::Box, trs({0, 2, 5}, {}, {80, 80, 1}), kRed);
    auto frame = [&](bool leaveOutHidden) {
      ui().begin(kWidth, kHeight);
      if (c.clipped) ui().setClip({60, 0, 30, kHeight});
      // The fractions put all four edges part way through a pixel, so they come out blended with
      // the view behind. A hidden area that took in those edge pixels would change the picture.
      ui().drawRect({50.3f, 8.6f, 61.5f, 40.2f}, c.style);
      if (c.clipped) ui().clearClip();
      scene.hiddenByUi.clear();
      // The UI's quads have to be recorded before the 3D view is rendered, as the opaque areas
      // come from them. `end()` follows the render so that the panel lands on top of the view.
      if (leaveOutHidden) ui().appendOpaqueAreas(scene.hiddenByUi);
      renderer_->render(scene, kWidth, kHeight);
      ui().end();
      return readBackBuffer(kWidth, kHeight);
    };
    // The order matters: the second call leaves its areas in `scene.hiddenByUi`, and the next
    // check reads them. The other way round the list would be empty.
    const Image whole = frame(false), leftOut = frame(true);
    EXPECT_EQ(!scene.hiddenByUi.empty(), c.hides);
    EXPECT_TRUE(whole.rgba == leftOut.rgba);
  }
}

TEST_F(GlPixels, UiClipKeepsDrawingInsideTheRect) {
  Scene3D scene = plainScene();
  scene.environment.showGround = false;
  renderer_->render(scene, kWidth, kHeight);
  Renderer2D& overlay = ui();
  overlay.begin(kWidth, kHeight);
  // The clip is the left half of the window. Both bars are as wide as the window, so at x = 120
  // the first is cut away and the second shows.
  overlay.setClip({0, 0, 80, kHeight});
  overlay.fillRect({0, 20, float(kWidth), 20}, {1, 1, 1, 1});
  overlay.clearClip();
  overlay.fillRect({0, 60, float(kWidth), 20}, {1, 1, 1, 1});
  overlay.end();
  Image image = readBackBuffer(kWidth, kHeight);
  EXPECT_TRUE(near(image.color(40, 30), {1, 1, 1, 1}));
  EXPECT_TRUE(near(image.color(120, 30), kSky)) << "clipped away";
  EXPECT_TRUE(near(image.color(120, 70), {1, 1, 1, 1})) << "drawn after the clip ended";
}

TEST_F(GlPixels, UiPixelCountSkipsWhatCannotBeSeen) {
  // Quads carry one pixel of margin for their antialiased edge.
  struct Case {
    const char* what;
    std::function<void(Renderer2D&)> draw;
    // The expected count after margins and cutting. The rectangle half off the window starts at x
    // = 151, or 150 with its margin, so 10 columns remain; its rows run from 0 to 11, as the top
    // margin is outside.
    double pixels;
  };
  const float w = kWidth, h = kHeight;
  const Case cases[] = {
      {"an opaque rect", [](Renderer2D& ui) { ui.fillRect({10, 10, 10, 10}, {1, 1, 1, 1}); }, 12 * 12},
      {"a clear touch layer over the window", [&](Renderer2D& ui) { ui.fillRect({0, 0, w, h}, {1, 1, 1, 0}); }, 0},
      {"only its outline shows",
       [](Renderer2D& ui) { ui.drawRect({10, 10, 10, 10}, {.fill = {0, 0, 0, 0}, .outlineWidth = 2, .outline = {0, 0, 0, 1}}); },
       12 * 12},
      {"an invisible sprite", [](Renderer2D& ui) { ui.drawSprite("circle", {10, 10, 30, 30}, {1, 1, 1, 0}); }, 0},
      {"invisible text", [](Renderer2D& ui) { ui.drawText("Hi", 10, 10, 20, {1, 1, 1, 0}); }, 0},
      {"half off the window", [&](Renderer2D& ui) { ui.fillRect({w - 9, 0, 20, 10}, {1, 1, 1, 1}); }, 10 * 11},
      {"wholly off the window", [&](Renderer2D& ui) { ui.fillRect({w + 5, 0, 20, 10}, {1, 1, 1, 1}); }, 0},
      {"clipped to a strip",
       [](Renderer2D& ui) {
         // With its margin the rectangle covers 8 to 22 both ways. The clip ends at x = 15, which
         // leaves 7 columns of 14 rows.
         ui.setClip({0, 0, 15, 90});
         ui.fillRect({9, 9, 12, 12}, {1, 1, 1, 1});
         ui.clearClip();
       },
       7 * 14},
  };
  for (const Case& c : cases) {
    ui().begin(kWidth, kHeight);
    c.draw(ui());
    ui().end();
    EXPECT_DOUBLE_EQ(ui().lastFramePixels(), c.pixels) << c.what;
  }
  ui().begin(kWidth, kHeight);
  ui().fillRect({0, 0, w, h}, {1, 1, 1, 0});
  ui().end();
  EXPECT_EQ(ui().lastFrameDrawCalls(), 0) << "nothing left to draw";
}

TEST_F(GlPixels, ScreenshotWritesTheBackBufferAsPng) {
  Image image = draw(sceneWith(Shape::Box, trs({0, 2, 0}, {}, {3, 3, 3}), kRed));
  // The process id keeps test programs running at the same time from writing to the same file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("stuntway_shot_" + std::to_string(::getpid()) + ".png");
  screenshot(*window_, path);
  int w = 0, h = 0, channels = 0;
  unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
  // Removed before the checks, so a failed one leaves no file behind. The decoded pixels are
  // already in memory.
  std::filesystem::remove(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  // Four channels were asked for at loading, so both sides hold RGBA. Comparing every byte also
  // proves that the rows are in the same order.
  EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), png));
  stbi_image_free(png);
  EXPECT_THROW(screenshot(*window_, "/no/such/folder/shot.png"), std::runtime_error);
}

}  // namespace
}  // namespace engine::gl
