// Where controls take a touch, and the canvas's shape at every window shape.
#include "platform/render/gl/WindowPlacement.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "support/EngineFixture.h"

namespace {

using engine::Canvas;
using engine::Vec2;

class TouchAreaTest : public testing_support::EngineTest {};

TEST_F(TouchAreaTest, ASlidersKnobIsGrabbedAllOverAtEitherEnd) {
  auto& canvas = object("Canvas");
  canvas.addComponent<Canvas>();
  canvas.addComponent<engine::RectTransform>().fill();
  auto& knobbed = object("volume", &canvas);
  auto& rect = knobbed.addComponent<engine::RectTransform>();
  rect.anchoredPosition = {0, 0};
  rect.sizeDelta = {400, 40};  // the track runs 440..840 at the canvas's middle height; the knob is 40 across
  auto& slider = knobbed.addComponent<engine::Slider>();
  frames(1);
  struct Case {
    float x, startValue;
    bool grabbed;
  };
  // At value 0 the knob is centred on 440 and covers 420 to 460, so 425 hits it although it lies
  // left of the track, and 415 misses. At value 1 the same holds around 840.
  for (auto c : {Case{425, 0, true}, Case{855, 1, true}, Case{415, 0, false}, Case{865, 1, false}}) {
    slider.setValueWithoutNotify(c.startValue);
    EXPECT_EQ(input().hitTest({c.x, 360}) == &knobbed, c.grabbed) << "x " << c.x;
  }
  slider.interactable = false;
  // 425 is off the track, so only the knob could have been hit there.
  EXPECT_EQ(input().hitTest({425, 360}), nullptr) << "a read-only bar has no knob";
}

TEST(CanvasShape, KeepsTheReferenceWidthInNarrowWindowsAndTheHeightInWideOnes) {
  struct Case {
    float windowW, windowH, canvasW, canvasH;
  };
  // 2520x1080 is wider than 16:9, so the height stays 720 and the width becomes 720 × 2520 / 1080
  // = 1680. 1024x768 is narrower, so the width stays 1280 and the height becomes 960.
  for (auto c : {Case{1280, 720, 1280, 720}, Case{2520, 1080, 1680, 720}, Case{1024, 768, 1280, 960},
                 Case{720, 1280, 1280, 2275.5557f}}) {
    Canvas::setAspect(c.windowW, c.windowH);
    EXPECT_FLOAT_EQ(Canvas::screenRect().width, c.canvasW) << c.windowW << "x" << c.windowH;
    EXPECT_FLOAT_EQ(Canvas::screenRect().height, c.canvasH) << c.windowW << "x" << c.windowH;
    EXPECT_FLOAT_EQ(Canvas::pixelsPerUnit(c.windowH), c.windowH / c.canvasH);
  }
  // The aspect is static and outlives the test, so it is put back to the reference shape.
  Canvas::setAspect(1280, 720);
}

TEST(WindowPlacement, FitsTheUsableAreaWithItsFrameKeepingTheShapeAndCentres) {
  using engine::gl::placeWindow;
  struct Case {
    const char* what;
    int wantW, wantH;
    engine::gl::ScreenArea usable;
    engine::gl::FrameBorders frame;
    int x, y, w, h;
  };
  // With the title bar, 720 - 24 - 1 leaves 695 of height, and 16:9 gives a width of 1235. The
  // framed width is 1237, so the left margin is 21 and the content starts at 22, inside the
  // border.
  for (auto c : {Case{"room to spare", 1280, 720, {0, 0, 1920, 1080}, {}, 320, 180, 1280, 720},
                 Case{"a screen as tall as the window, with a title bar", 1280, 720, {0, 0, 1280, 720}, {24, 1, 1, 1},
                  22, 24, 1235, 695},
                 Case{"a panel at the top", 1280, 720, {0, 30, 1366, 738}, {}, 43, 39, 1280, 720},
                 Case{"portrait", 720, 1280, {0, 0, 1280, 720}, {}, 437, 0, 405, 720}}) {
    auto placed = placeWindow(c.wantW, c.wantH, c.usable, c.frame);
    EXPECT_EQ(placed.x, c.x) << c.what;
    EXPECT_EQ(placed.y, c.y) << c.what;
    EXPECT_EQ(placed.width, c.w) << c.what;
    EXPECT_EQ(placed.height, c.h) << c.what;
  }
}

}  // namespace
