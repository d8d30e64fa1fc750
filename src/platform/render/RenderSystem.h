#pragma once
// Draws the engine's objects into the window at the render step of the frame:
// every enabled mesh renderer and particle effect from the scene's camera, then
// every active UI tree over it. It only reads the objects; it changes nothing.
//
// Start-up order: the window opens showing its backdrop (the first frame), the UI's font
// and atlas are then built on another thread while the first frame's game logic runs, and
// the renderers (shader compiles, texture upload) are made at the first render.
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/gl/Image.h"
#include "platform/render/gl/Renderer2D.h"
#include "platform/render/gl/Renderer3D.h"
#include "platform/render/gl/Scene3D.h"
#include "platform/render/gl/Window.h"

namespace engine {

class Component;
class GameObject;
class PictureCamera;
class RectTransform;
class WorldLook;

class RenderSystem : public EngineSystem {
 public:
  // Throws std::runtime_error when no window can be made; a missing UI font throws at the
  // first render.
  explicit RenderSystem(const gl::Window::Options& options);
  ~RenderSystem() override;

  static RenderSystem* current();

  gl::Window& window() { return *window_; }

  // Draws the frame and hands it to the rasteriser; it shows at present() or when the
  // next frame is drawn.
  void render() override;
  void present();
  bool drawsFrames() const override { return true; }
  // Draws the current state again and writes it to a PNG.
  void screenshot(const std::string& path);
  // Draws the current state again and returns the picture.
  gl::Image capture();
  // Empty until the first frame is drawn (the renderers are made then).
  const gl::Renderer3D::Stats& lastFrameStats() const {
    static const gl::Renderer3D::Stats none;
    return renderer3d_ ? renderer3d_->lastFrame() : none;
  }
  // The UI's fill cost in the last frame (see Renderer2D::lastFramePixels).
  double lastFrameUiPixels() const { return renderer2d_ ? renderer2d_->lastFramePixels() : 0; }
  // The pictures PictureCameras have drawn and still keep, by name.
  std::size_t pictureCount() const { return pictures_.size(); }
  bool hasPicture(const std::string& name) const { return pictures_.contains(name); }

 private:
  void makeRenderers();
  void draw();
  void fillScene();
  void addDrawable(Component& component, gl::Scene3D& scene);
  void drawPictures();
  void dropPicturesWithoutCameras();
  void drawPicture(PictureCamera& camera, GameObject& subject);
  void addSubject(GameObject& object, gl::Scene3D& scene, const WorldLook*& look);
  GLuint pictureTexture(const std::string& name) const;
  void queueUi();  // into renderer2d_, drawn by its end()
  void drawWidget(GameObject& object, float scale, float height);
  void drawAdOverlay(float scale, float height);

  std::unique_ptr<gl::Window> window_;
  std::future<gl::UiArt> uiArt_;
  std::unique_ptr<gl::Renderer3D> renderer3d_;
  std::unique_ptr<gl::Renderer2D> renderer2d_;
  gl::Scene3D scene_;
  std::unordered_map<std::string, gl::Texture> pictures_;
  std::vector<PictureCamera*> pictureCameras_;  // this frame's, active and enabled
  gl::Scene3D pictureScene_;
  bool framePending_ = false;
};

}  // namespace engine
