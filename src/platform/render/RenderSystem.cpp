/*
 * Turns the engine's components and canvases into a finished window image. draw() queues the UI,
 * gathers the world unless the UI covers it, renders any requested pictures, then draws the world
 * and puts the UI on top. The pictures are kept in pictures_ by name, where drawWidget() finds
 * them when it queues an image. render() leaves its frame in the back buffer with framePending_
 * set, and whichever present() comes next swaps it. pictureCameras_ is rebuilt in each draw() and
 * decides which pictures are taken and which are dropped.
 */
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/PictureCamera.h"
#include "platform/core/WorldLook.h"
#include "platform/device/Device.h"
#include "platform/fx/ParticleSystem.h"
#include "platform/physics/MeshRenderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/DriveCamera.h"

namespace engine {

namespace {
gl::Vec3 toGl(Vec3 v) { return {v.x, v.y, v.z}; }
gl::Quat toGl(Quat q) { return {q.x, q.y, q.z, q.w}; }
gl::Color toGl(Color c) { return {c.r, c.g, c.b, c.a}; }

// Alpha is kept, and nothing is clamped here: a factor of 1.12 can push a bright channel above 1.
Color shade(Color c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }
// Weighs the channels by perceived brightness and squeezes the result into 0.1 to 0.9, so black
// and white both turn grey. Opaque red has l = 0.3 and becomes 0.34 in each channel, with alpha
// 0.6.
Color greyed(Color c) {
  float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  return {l * 0.8f + 0.1f, l * 0.8f + 0.1f, l * 0.8f + 0.1f, c.a * 0.6f};
}

gl::Shape shapeOf(MeshShape s) {
  switch (s) {
    case MeshShape::Box: return gl::Shape::Box;
    case MeshShape::Wedge: return gl::Shape::Wedge;
    case MeshShape::Cylinder: return gl::Shape::Cylinder;
    case MeshShape::Sphere: return gl::Shape::Sphere;
  }
  // Reached only by a value outside the enum.
  return gl::Shape::Box;
}

void applyLook(const WorldLook& look, gl::Environment& env) {
  env.skyTop = toGl(look.skyTop);
  env.skyHorizon = toGl(look.skyHorizon);
  env.lightDirection = toGl(look.lightDirection);
  env.light = toGl(look.light);
  env.ambient = toGl(look.ambient);
  env.showSun = look.showSun;
  env.fogStart = look.fogStart;
  env.fogEnd = look.fogEnd;
  env.showGround = look.showGround;
  env.groundHeight = look.groundHeight;
  env.ground = toGl(look.groundColor);
  env.groundTile = look.groundTile;
}

gl::Align alignOf(TextAlign a) {
  switch (a) {
    case TextAlign::Left: return gl::Align::Left;
    case TextAlign::Center: return gl::Align::Centre;
    case TextAlign::Right: return gl::Align::Right;
  }
  return gl::Align::Centre;
}
}  // namespace

RenderSystem::RenderSystem(const gl::Window::Options& options)
    : window_(std::make_unique<gl::Window>(options)),
      uiArt_(std::async(std::launch::async, [] { return gl::UiArt::build(); })) {
  // Start-up benchmarks wait for this line (the log echoes to stderr at debug level).
  Debug::log("render: first frame shown");
}

RenderSystem::~RenderSystem() {
  // The future is still valid only if makeRenderers() never took its value, as when no frame was
  // drawn.
  if (uiArt_.valid()) uiArt_.wait();
  // GL objects go before their context.
  renderer2d_.reset();
  renderer3d_.reset();
  window_.reset();
}

// Null when there is no engine, so callers have to check.
RenderSystem* RenderSystem::current() { return Engine::exists() ? Engine::current().system<RenderSystem>() : nullptr; }

void RenderSystem::render() {
  draw();
  // Hands the commands to the driver now, so the GPU can work on the frame before it is swapped.
  glFlush();
  framePending_ = true;
}

void RenderSystem::present() {
  // Without this test a second call would swap again with no new frame drawn.
  if (!framePending_) return;
  framePending_ = false;
  window_->swap();
}

void RenderSystem::screenshot(const std::string& path) {
  // Shows the waiting frame first, since draw() is about to overwrite it. The picture is then read
  // before the swap, because a back buffer's contents are undefined afterwards.
  present();
  draw();
  gl::screenshot(*window_, path);
  window_->swap();
}

// Keeps the same order as screenshot(): show the waiting frame, draw a new one, read it, then
// swap. The caller gets exactly the image that goes to the window.
gl::Image RenderSystem::capture() {
  present();
  draw();
  auto [w, h] = window_->sizeInPixels();
  gl::Image picture = gl::readBackBuffer(w, h);
  window_->swap();
  return picture;
}

void RenderSystem::makeRenderers() {
  if (renderer3d_) return;
  // The shaders compile here while the UI art may still be baking on its thread.
  auto renderer3d = std::make_unique<gl::Renderer3D>();
  // get() blocks until the art is ready and may be called only once on this future.
  renderer2d_ = std::make_unique<gl::Renderer2D>(uiArt_.get());
  // Set last, because the test at the top takes renderer3d_ as the sign that both renderers exist.
  renderer3d_ = std::move(renderer3d);
}

void RenderSystem::draw() {
  makeRenderers();
  auto [w, h] = window_->sizeInPixels();
  Canvas::setAspect(static_cast<float>(w), static_cast<float>(h));
  // The UI is queued first: when a panel hides the whole window, the world behind it is
  // not drawn at all. A picture made this frame shows from the next.
  queueUi();
  const bool worldShows = !renderer2d_->coversWindow();
  // Both branches below have to refill this list. If it stayed empty, no picture would be taken
  // and dropPicturesWithoutCameras() would delete every stored one.
  pictureCameras_.clear();
  if (worldShows) {
    fillScene();  // it meets the picture cameras on its walk
    renderer2d_->appendOpaqueAreas(scene_.hiddenByUi);
  }
  else pictureCameras_ = Engine::current().findObjectsOfType<PictureCamera>();
  // The previous frame may still be in the back buffer, and the pictures are drawn into that same
  // buffer. Swapping later would show a damaged frame; swapping here lets the UI and scene be
  // prepared first.
  present();
  drawPictures();
  if (worldShows) {
    Resolution res = Device::currentResolution();
    // Set for each frame because drawPicture() changes it to 0 by 0.
    renderer3d_->setRenderResolution(res.width, res.height);
    renderer3d_->render(scene_, w, h);
  }
  // Ends the UI batch after the world has been rendered, so the UI lands on top although it was
  // queued first.
  renderer2d_->end();
  // Only now: the UI queued above may have drawn a picture whose camera is gone.
  dropPicturesWithoutCameras();
}

// Collects the camera, the look, the picture cameras and the drawables in a single walk, so the
// component list is gone through once a frame.
void RenderSystem::fillScene() {
  scene_.clear();
  Engine& e = Engine::current();
  const Camera* view = nullptr;
  const WorldLook* look = nullptr;
  for (Component* c : e.components()) {
    if (!c || !c->isActiveAndEnabled() || c->gameObject().destroyed()) continue;
    if (auto* cam = dynamic_cast<Camera*>(c)) {
      // The highest depth wins, and on a tie the later camera does, because of the >=.
      if (!view || cam->depth >= view->depth) view = cam;
    } else if (auto* l = dynamic_cast<WorldLook*>(c)) {
      // With several looks, the last one in the walk counts.
      look = l;
    } else if (auto* picture = dynamic_cast<PictureCamera*>(c)) {
      pictureCameras_.push_back(picture);
    } else {
      addDrawable(*c, scene_);
    }
  }
  if (view) {
    scene_.camera.position = toGl(view->transform().position());
    scene_.camera.rotation = toGl(view->transform().rotation());
    // The driving camera zooms for its cinematic view; it owns the lens while it drives this camera.
    const auto* drive = view->gameObject().getComponent<DriveCamera>();
    scene_.camera.fovYDegrees = drive ? drive->fov() : view->fieldOfView;
    scene_.camera.nearPlane = view->nearClip;
    scene_.camera.farPlane = view->farClip;
    scene_.environment.skyTop = toGl(view->skyTop);
    scene_.environment.skyHorizon = toGl(view->skyHorizon);
    scene_.environment.showGround = view->showGround;
    scene_.environment.groundHeight = view->groundHeight;
    scene_.environment.ground = toGl(view->groundColor);
  }
  // Applied after the camera, so a WorldLook overrides the sky and ground colours the camera has
  // just set.
  if (look) applyLook(*look, scene_.environment);
}

// Meshes and particles: what a scene walker hands the 3D renderer.
void RenderSystem::addDrawable(Component& component, gl::Scene3D& scene) {
  if (auto* mesh = dynamic_cast<MeshRenderer*>(&component); mesh && mesh->mesh) {
    const Transform& t = mesh->transform();
    const TriangleMesh& m = *mesh->mesh;
    // The casts below reinterpret whole arrays of one vector type as the other, which needs at
    // least equal sizes.
    static_assert(sizeof(gl::Vec3) == sizeof(Vec3));
    // The view only points into the mesh's arrays, so the mesh must stay alive and unchanged until
    // the scene has been rendered.
    const gl::MeshView view{m.id, reinterpret_cast<const gl::Vec3*>(m.positions.data()),
                            reinterpret_cast<const gl::Vec3*>(m.normals.data()), m.positions.size(), m.indices.data(),
                            m.indices.size()};
    scene.customMeshes.push_back(
        {view, gl::trs(toGl(t.position() + t.rotation() * mesh->center), toGl(t.rotation()), toGl(t.lossyScale())), toGl(mesh->color)});
  } else if (auto* mesh = dynamic_cast<MeshRenderer*>(&component)) {
    const Transform& t = mesh->transform();
    // The inner matrix applies size and centre in the object's own space, and the outer one then
    // applies its transform. Along one axis, with size 2, centre 1 and scale 3, a point at 0.5
    // goes to 2 and then to 6, before rotation and position.
    gl::Mat4 model = gl::multiply(gl::trs(toGl(t.position()), toGl(t.rotation()), toGl(t.lossyScale())),
                                  gl::trs(toGl(mesh->center), {}, toGl(mesh->size)));
    scene.add(shapeOf(mesh->shape), model, toGl(mesh->color));
  } else if (auto* fx = dynamic_cast<ParticleSystem*>(&component)) {
    float glow = fx->effect == "steam" ? 0.0f : 1.0f;
    for (const Particle& p : fx->particles()) {
      // Runs from 1 at birth to 0 at the end of life; the floor on life avoids a division by zero.
      // At age 1.5 of 2 the fade is 0.25, so a particle has a quarter of its alpha, and steam has
      // grown to 1.75 times its size.
      float fade = 1.0f - std::clamp(p.age / std::max(p.life, 1e-3f), 0.0f, 1.0f);
      Color col = fx->color;
      col.a *= fade;
      scene.particles.push_back({toGl(p.position), p.size * (fx->effect == "steam" ? 2.0f - fade : 1.0f), toGl(col), glow});
    }
  }
}

void RenderSystem::drawPictures() {
  for (PictureCamera* camera : pictureCameras_) {
    // A camera with no waiting subject costs nothing here and keeps the picture it already has.
    if (GameObject* subject = camera->waitingSubject()) drawPicture(*camera, *subject);
  }
}

// A picture goes with its camera.
void RenderSystem::dropPicturesWithoutCameras() {
  // Matching is by name, so a picture stays while at least one listed camera uses that name, and
  // goes when its camera is given another.
  std::erase_if(pictures_, [&](const auto& entry) {
    return std::none_of(pictureCameras_.begin(), pictureCameras_.end(),
                        [&](const PictureCamera* c) { return c->picture == entry.first; });
  });
}

// Drawn into the corner of the window's back buffer and read out, before the frame
// itself covers the whole buffer.
void RenderSystem::drawPicture(PictureCamera& camera, GameObject& subject) {
  auto [windowWidth, windowHeight] = window_->sizeInPixels();
  // The picture is read from the window's back buffer, so it cannot be larger than the window: a
  // width of 512 in a 400-pixel window becomes 400. The inner max keeps the clamp's limits in
  // order when the window reports 0.
  const int width = std::clamp(camera.width, 1, std::max(windowWidth, 1));
  const int height = std::clamp(camera.height, 1, std::max(windowHeight, 1));
  // A scene of its own, because scene_ may already hold this frame's world, which is rendered
  // after the pictures.
  gl::Scene3D& scene = pictureScene_;
  scene.clear();
  // Starts from the defaults, so the look of the previous picture's subject cannot carry over.
  scene.environment = {};
  const WorldLook* look = nullptr;
  addSubject(subject, scene, look);
  if (look) applyLook(*look, scene.environment);
  // One still picture at card size: shadows would cost more than they show.
  scene.environment.shadows = false;
  scene.camera.position = toGl(camera.transform().position());
  scene.camera.rotation = toGl(camera.transform().rotation());
  scene.camera.fovYDegrees = camera.fieldOfView;
  scene.camera.nearPlane = camera.nearClip;
  scene.camera.farPlane = camera.farClip;
  // draw() sets the device's resolution again before it renders the world.
  renderer3d_->setRenderResolution(0, 0);
  renderer3d_->render(scene, width, height);
  for (const gl::CustomMeshInstance& mesh : scene.customMeshes) renderer3d_->forgetMesh(mesh.mesh.id);

  // Has to be read now: the next picture uses the same corner of the buffer.
  gl::Image pixels = gl::readBackBuffer(width, height);
  gl::roundCorners(pixels, camera.cornerRadius);
  // Sampled as the UI atlas is, so the UI's own shader draws it with no new variant.
  gl::Renderer2D::uploadPicture(pictures_[camera.picture], pixels);
  // Called last, once the finished pixels have been uploaded under the camera's picture name.
  camera.pictureTaken();
}

// The subject counts as switched on; below it each object's own switch and each
// component's counts.
void RenderSystem::addSubject(GameObject& object, gl::Scene3D& scene, const WorldLook*& look) {
  for (const auto& component : object.components()) {
    if (!component->enabled()) continue;
    // The walk goes parent first, then children, and a look found later replaces an earlier one.
    if (auto* l = dynamic_cast<const WorldLook*>(component.get())) look = l;
    else addDrawable(*component, scene);
  }
  for (Transform* child : object.transform().children()) {
    GameObject& o = child->gameObject();
    // Tests activeSelf() because activeInHierarchy() also depends on the parents, and would leave
    // out the children of a subject that is itself switched off.
    if (o.activeSelf() && !o.destroyed()) addSubject(o, scene, look);
  }
}

// Returns 0, which is no texture in GL, for an empty or unknown name. drawWidget() then falls back
// to the sprite or the plain rectangle, as it does before a picture has first been taken.
GLuint RenderSystem::pictureTexture(const std::string& name) const {
  if (name.empty()) return 0;
  auto found = pictures_.find(name);
  return found == pictures_.end() ? 0 : found->second.get();
}

void RenderSystem::queueUi() {
  auto [w, h] = window_->sizeInPixels();
  float scale = Canvas::pixelsPerUnit(static_cast<float>(h));
  renderer2d_->begin(w, h);
  std::vector<Canvas*> canvases = Engine::current().findObjectsOfType<Canvas>();
  // The stable sort keeps canvases of equal sortingOrder in the order they were found, so they do
  // not swap places between frames.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* canvas : canvases) {
    // A canvas with a parent is skipped as a root, because drawWidget() reaches it while walking
    // down from that parent.
    if (!canvas->enabled() || canvas->transform().parent()) continue;
    drawWidget(canvas->gameObject(), scale, static_cast<float>(h));
  }
  // Queued last, so advertisements and notices lie above the game's own canvases.
  drawAdOverlay(scale, static_cast<float>(h));
}

// Draws a widget, then its children over it, then an open dropdown's options over those. An
// inactive or destroyed object hides its whole subtree, while one without a RectTransform draws
// nothing itself but still has its children visited.
void RenderSystem::drawWidget(GameObject& object, float scale, float height) {
  if (!object.activeInHierarchy() || object.destroyed()) return;
  auto* rt = object.getComponent<RectTransform>();
  gl::Rect px{};
  if (rt) {
    Rect r = rt->rect();
    // Widget y counts up from the bottom and pixel y down from the top, so the rectangle's upper
    // edge becomes its pixel y. With scale 2 and a height of 1000, y = 100 and height 50 give 1000
    // - 150 * 2 = 700.
    px = {r.x * scale, height - (r.y + r.height) * scale, r.width * scale, r.height * scale};
  }
  auto* button = object.getComponent<Button>();
  auto* slider = object.getComponent<Slider>();
  auto* dropdown = object.getComponent<Dropdown>();
  // A slider's Image is left out here; its colour is used for the bar further down.
  if (auto* image = object.getComponent<Image>(); image && image->enabled() && rt && !slider) {
    Color c = image->color;
    if (button) {
      // Being locked outranks being pressed, and pressed outranks hovered, so a single effect
      // applies.
      if (!button->interactable) c = greyed(c);
      else if (button->pressed()) c = shade(c, 0.8f);
      else if (button->hovered()) c = shade(c, 1.12f);
    }
    if (GLuint picture = pictureTexture(image->picture)) {
      // A locked button's picture dims but stays opaque: see-through, a dark one would vanish.
      Color tint = Color::white();
      if (button) {
        if (!button->interactable) tint = shade(tint, 0.6f);
        else if (button->pressed()) tint = shade(tint, 0.8f);
      }
      renderer2d_->drawPicture(picture, px, toGl(tint));
    } else if (image->sprite.empty()) {
      gl::RectStyle style;
      style.fill = toGl(c);
      style.fillBottom = toGl(shade(c, 0.85f));
      style.cornerRadius = image->cornerRadius * scale;
      renderer2d_->drawRect(px, style);
    } else {
      renderer2d_->drawSprite(image->sprite, px, toGl(c));
    }
  }
  if (slider && slider->enabled() && rt) {
    // The track takes 35% of the height but at least 6 units. At scale 1, a slider 40 pixels high
    // gets a 14-pixel track, centred 13 pixels down.
    float trackH = std::max(6.0f * scale, px.height * 0.35f);
    gl::Rect track{px.x, px.y + (px.height - trackH) / 2, px.width, trackH};
    renderer2d_->fillRect(track, {0.1f, 0.12f, 0.2f, 0.55f}, trackH / 2);
    gl::Rect fill = track;
    // The clamp keeps the fill, and the knob placed at its end, on the track even if the
    // normalized value leaves 0 to 1.
    fill.width = track.width * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
    // Player-set sliders fill orange; read-only bars (car statistics) take their image's colour.
    Color fillColor = Color::rgb(255, 170, 40);
    if (auto* image = object.getComponent<Image>(); image && !slider->interactable) fillColor = image->color;
    renderer2d_->fillRect(fill, toGl(fillColor), trackH / 2);
    if (slider->interactable) {
      float knob = px.height;
      // The knob is centred on the end of the fill, so at value 0 half of it hangs out to the left
      // of the track.
      renderer2d_->drawRect({fill.x + fill.width - knob / 2, px.y, knob, knob},
                            {.fill = {1, 1, 1, 1}, .cornerRadius = knob / 2, .outlineWidth = 2 * scale, .outline = {0.2f, 0.2f, 0.3f, 1}});
    }
  }
  if (auto* text = object.getComponent<Text>(); text && text->enabled() && rt && !text->text.empty()) {
    renderer2d_->drawTextInRect(text->text, px, text->fontSize * scale, toGl(text->color), alignOf(text->alignment),
                                {{0, 0, 0, 0.45f}, 2 * scale});
  }
  if (dropdown && rt) {
    int v = dropdown->value();
    // A value outside the options, such as -1 or any value with an empty list, shows an empty
    // label.
    std::string label = v >= 0 && v < static_cast<int>(dropdown->options.size()) ? dropdown->options[static_cast<size_t>(v)] : "";
    renderer2d_->drawRect(px, {.fill = {1, 1, 1, 0.95f}, .cornerRadius = 10 * scale, .outlineWidth = 2 * scale, .outline = {0.2f, 0.3f, 0.5f, 1}});
    renderer2d_->drawTextInRect(label + "  v", px, px.height * 0.45f, {0.1f, 0.15f, 0.3f, 1});
  }
  bool clips = object.getComponent<ScrollRect>() != nullptr && rt;
  // Set after the widget has drawn itself, so this clip applies to the children and not to the
  // widget's own background.
  if (clips) renderer2d_->setClip(px);
  for (Transform* child : object.transform().children()) drawWidget(child->gameObject(), scale, height);
  if (clips) renderer2d_->clearClip();
  // Comes after the children and after this widget's own clip is cleared, so the list can reach
  // beyond the widget's rectangle.
  if (dropdown && dropdown->expanded) {
    for (int i = 0; i < static_cast<int>(dropdown->options.size()); ++i) {
      Rect r = dropdown->optionRect(i);
      gl::Rect o{r.x * scale, height - (r.y + r.height) * scale, r.width * scale, r.height * scale};
      renderer2d_->drawRect(o, {.fill = i == dropdown->value() ? gl::Color{0.85f, 0.92f, 1, 1} : gl::Color{1, 1, 1, 1},
                                .outlineWidth = 1 * scale, .outline = {0.6f, 0.65f, 0.8f, 1}});
      renderer2d_->drawTextInRect(dropdown->options[static_cast<size_t>(i)], o, o.height * 0.45f, {0.1f, 0.15f, 0.3f, 1});
    }
  }
}

// Queues the banners, then a full-screen advertisement, then the notice, so each covers the ones
// before it. Rectangles from the overlay use the same bottom-up units as widgets and go through
// toPixels().
void RenderSystem::drawAdOverlay(float scale, float height) {
  const SdkOverlay& ads = SdkOverlay::current();
  // Advertisers' lines come in any length: a long one is drawn smaller, never past its box.
  auto fittedSize = [&](const std::string& text, float size, float width) {
    float measured = renderer2d_->measureText(text, size).x;
    return measured > width && measured > 0 ? size * width / measured : size;
  };
  auto toPixels = [&](const Rect& r) {
    return gl::Rect{r.x * scale, height - (r.y + r.height) * scale, r.width * scale, r.height * scale};
  };
  const gl::Color ink{0.12f, 0.14f, 0.25f, 1};
  for (const auto& banner : ads.banners) {
    gl::Rect px = toPixels(banner.rect);
    renderer2d_->drawRect(px, {.fill = {1, 0.97f, 0.85f, 1}, .fillBottom = {1, 0.9f, 0.6f, 1}, .outlineWidth = 2 * scale,
                               .outline = {0.85f, 0.6f, 0.1f, 1}});
    // At scale 1 the tag starts 6 pixels in and is 34 wide. With the gap of 6 the line begins at
    // 46, and its width of 58 less than the banner leaves 12 free on the right.
    gl::Rect tag{px.x + 6 * scale, px.y + 6 * scale, 34 * scale, 20 * scale};
    renderer2d_->fillRect(tag, {0.95f, 0.75f, 0.1f, 1}, 4 * scale);
    renderer2d_->drawTextInRect("Ad", tag, 14 * scale, ink);
    // The line sits right of the tag and shrinks until it fits the banner.
    gl::Rect line{tag.x + tag.width + 6 * scale, px.y, px.width - (tag.width + 24 * scale), px.height};
    std::string text = banner.advertiser + " - " + banner.headline;
    // The starting size is 30% of the banner's height, capped at 22 units: at scale 1, a height of
    // 60 gives 18 and a height of 100 gives 22.
    renderer2d_->drawTextInRect(text, line, fittedSize(text, std::min(px.height * 0.3f, 22 * scale), line.width), ink);
  }
  if (ads.fullScreen) {
    const auto& ad = *ads.fullScreen;
    // The backdrop is not quite opaque, so the game stays faintly visible around the card.
    renderer2d_->fillRect(toPixels(ad.screen), {0.02f, 0.03f, 0.08f, 0.88f});
    gl::Rect card = toPixels(ad.card);
    renderer2d_->drawRect(card, {.fill = {0.98f, 0.98f, 1, 1}, .fillBottom = {0.85f, 0.9f, 1, 1}, .cornerRadius = 24 * scale});
    gl::Rect label{card.x + 20 * scale, card.y + 20 * scale, 70 * scale, 36 * scale};
    renderer2d_->fillRect(label, {0.95f, 0.75f, 0.1f, 1}, 8 * scale);
    renderer2d_->drawTextInRect(ad.label, label, 24 * scale, ink);
    // Leaves 20 units free on each side of the card for the advertiser and headline.
    float cardLine = card.width - 40 * scale;
    renderer2d_->drawTextInRect(ad.advertiser, {card.x, card.y + card.height * 0.25f, card.width, 60 * scale},
                                fittedSize(ad.advertiser, 44 * scale, cardLine), ink);
    renderer2d_->drawTextInRect(ad.headline, {card.x, card.y + card.height * 0.45f, card.width, 40 * scale},
                                fittedSize(ad.headline, 26 * scale, cardLine),
                                {0.3f, 0.35f, 0.5f, 1});
    gl::Rect status = toPixels(ad.statusLine);
    // The tinted pill behind the status text appears only while statusCloses is set; the text
    // itself is drawn either way.
    if (ad.statusCloses) renderer2d_->fillRect(status, {0.85f, 0.35f, 0.1f, 0.15f}, status.height / 2);
    renderer2d_->drawTextInRect(ad.status, status, 28 * scale, {0.85f, 0.35f, 0.1f, 1});
    if (ad.closeAvailable) {
      gl::Rect close = toPixels(ad.closeButton);
      renderer2d_->fillRect(close, {0.15f, 0.15f, 0.2f, 1}, close.height / 2);
      renderer2d_->drawTextInRect("X", close, close.height * 0.55f, {1, 1, 1, 1});
    }
  }
  if (ads.noticeVisible(Time::realtimeSinceStartup())) {
    const float w = 360 * scale, h = 56 * scale;
    auto [width, _] = window_->sizeInPixels();
    // Built directly in pixels, where y runs down: the box is centred across the window and ends
    // 40 units above its bottom edge. In a window 1000 pixels wide at scale 1, it starts at x =
    // 320.
    gl::Rect box{(static_cast<float>(width) - w) / 2, height - h - 40 * scale, w, h};
    renderer2d_->fillRect(box, {0.1f, 0.12f, 0.2f, 0.9f}, h / 2);
    renderer2d_->drawTextInRect(ads.notice->text, box, 24 * scale, {1, 1, 1, 1});
  }
}

}  // namespace engine
