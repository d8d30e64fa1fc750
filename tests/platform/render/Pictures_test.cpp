// A PictureCamera's picture of objects that stay switched off, shown by a UI image in
// an offscreen window: drawn once without waking its subject, corners cut round, and
// gone with its camera.
#include <cstdlib>
#include <memory>

#include "platform/core/Camera.h"
#include "platform/core/PictureCamera.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

namespace {

using engine::Quat;

struct CountsWaking : engine::Component {
  int* woken = nullptr;
  void awake() override { ++*woken; }
};

class PicturesTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
      render_ = &engine().addSystem(std::make_unique<engine::RenderSystem>(engine::gl::Window::Options{}));
    } catch (const std::runtime_error& e) {
      GTEST_SKIP() << "no window here: " << e.what();
    }
  }
  engine::RenderSystem* render_ = nullptr;
};

TEST_F(PicturesTest, ASwitchedOffSubjectIsDrawnOnceUnwokenAndTheImageShowsIt) {
  int woken = 0;
  auto& subject = object("Subject");
  subject.setActive(false);
  auto& box = object("RedBox", &subject);
  box.transform().setPositionAndRotation({0, 0, 10}, Quat{});
  auto& mesh = box.addComponent<engine::MeshRenderer>();
  mesh.size = {20, 20, 1};
  mesh.color = engine::Color::rgb(230, 20, 20);
  box.addComponent<CountsWaking>().woken = &woken;

  auto& camera = object("Camera").addComponent<engine::PictureCamera>();
  camera.picture = "red";
  camera.width = camera.height = 64;
  camera.cornerRadius = 16;
  camera.draw(subject);

  // The world behind the UI is black, so what shows through a cut corner is plain.
  auto& view = object("View").addComponent<engine::Camera>();
  view.skyTop = view.skyHorizon = engine::Color::rgb(0, 0, 0);
  view.showGround = false;

  auto& canvas = object("Canvas");
  canvas.addComponent<engine::Canvas>();
  canvas.addComponent<engine::RectTransform>().fill();
  auto& card = object("Card", &canvas);
  card.addComponent<engine::RectTransform>().sizeDelta = {200, 200};  // the middle of the 1280 x 720 window
  auto& face = card.addComponent<engine::Image>();
  face.color = engine::Color::rgb(20, 230, 20);
  face.picture = "red";

  frames(1);
  EXPECT_TRUE(camera.drawn());
  EXPECT_EQ(camera.waitingSubject(), nullptr) << "the subject is let go once drawn";
  EXPECT_TRUE(render_->hasPicture("red"));
  EXPECT_EQ(woken, 0) << "the subject stays off";
  EXPECT_FALSE(subject.activeSelf());

  const engine::gl::Image shot = render_->capture();
  // The card is 200 of the canvas's 720 units high, whatever size the window came out.
  const float half = 100.0f * static_cast<float>(shot.height) / 720;
  const int x = shot.width / 2, y = shot.height / 2;
  const engine::gl::Color middle = shot.color(x, y);
  const engine::gl::Color corner = shot.color(x - static_cast<int>(half) + 1, y - static_cast<int>(half) + 1);
  EXPECT_GT(middle.r, 0.5f) << "the picture, in place of the image's fill";
  EXPECT_LT(middle.g, 0.3f);
  EXPECT_LT(corner.r, 0.2f) << "its corner is cut away";
  EXPECT_LT(corner.g, 0.2f) << "and the image's fill is not drawn under it";

  engine().destroy(camera.gameObject());
  frames(2);
  EXPECT_FALSE(render_->hasPicture("red")) << "a picture goes with its camera";
  const engine::gl::Color fill = render_->capture().color(x, y);
  EXPECT_GT(fill.g, 0.5f) << "the image shows its own fill again";
}

}  // namespace
