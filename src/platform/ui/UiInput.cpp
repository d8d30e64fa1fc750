/*
 * Turns queued clicks, slides, keys and pointer events into calls on buttons, sliders, dropdowns
 * and scroll views. The queue functions only store events; dispatchInput() drains them in order
 * through handle(). A pointer's down event records the widget it landed on in pointers_, and its
 * moves and release go to that widget even after the finger has left it. Moves of a pointer with
 * no record drive button hover instead.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Engine.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"

namespace engine {

namespace {
constexpr float kDragThreshold = 12;  // canvas units a finger moves before a press becomes a drag

// Starts at the object itself and climbs to the nearest scroll view that is active and enabled; a
// disabled one is passed over and the climb goes on.
ScrollRect* scrollViewAbove(GameObject& object) {
  for (Transform* t = &object.transform(); t; t = t->parent()) {
    if (auto* s = t->gameObject().getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
  }
  return nullptr;
}

// Where a control takes a touch: its rectangle, and for a player's slider also the
// round knob, which stands out half its width past either end of the track.
Rect touchArea(const RectTransform& r) {
  Rect area = r.rect();
  auto* s = r.gameObject().getComponent<Slider>();
  if (s && s->interactable) {
    // A track from 100 to 300 that is 20 high takes touches from 90 to 310.
    area.x -= area.height / 2;
    area.width += area.height;
  }
  return area;
}
}  // namespace

UiInput& UiInput::current() {
  auto* input = Engine::current().system<UiInput>();
  if (!input) throw std::logic_error("this engine has no UI input");
  return *input;
}

void UiInput::queueClick(GameObject& target) { queue_.push_back({Kind::Click, &target, 0, {}, false, 0, {}}); }
void UiInput::queuePress(GameObject& target) { queue_.push_back({Kind::Press, &target, 0, {}, false, 0, {}}); }
void UiInput::queueRelease(GameObject& target) { queue_.push_back({Kind::Release, &target, 0, {}, false, 0, {}}); }
void UiInput::queueSlide(GameObject& target, float value) {
  queue_.push_back({Kind::Slide, &target, value, {}, false, 0, {}});
}
void UiInput::queueKey(const std::string& key, bool down) { queue_.push_back({Kind::Key, {}, 0, key, down, 0, {}}); }
void UiInput::queuePointerDown(int id, Vec2 at) { queue_.push_back({Kind::PointerDown, {}, 0, {}, false, id, at}); }
void UiInput::queuePointerMove(int id, Vec2 at) { queue_.push_back({Kind::PointerMove, {}, 0, {}, false, id, at}); }
void UiInput::queuePointerUp(int id, Vec2 at) { queue_.push_back({Kind::PointerUp, {}, 0, {}, false, id, at}); }

void UiInput::addKeyListener(const Component& owner, KeyListener listener) {
  // Keeps the owner's life token, so a listener whose owner is gone can be skipped and later
  // removed.
  keyListeners_.push_back({owner.life(), std::move(listener)});
}

bool UiInput::keyHeld(const std::string& key) const {
  return std::find(keysHeld_.begin(), keysHeld_.end(), key) != keysHeld_.end();
}

void UiInput::sceneUnloading() {
  // Touches still down are forgotten, so their later release finds no record and presses nothing
  // in the next scene.
  pointers_.clear();
  std::erase_if(keyListeners_, [](const Listener& l) { return !alive(l.owner); });
}

void UiInput::dispatchInput() {
  while (!queue_.empty()) {
    // Taken off the queue before it is handled, because a handler may queue more events; those run
    // in this same loop.
    Event e = std::move(queue_.front());
    queue_.pop_front();
    handle(e);
  }
}

void UiInput::handle(const Event& e) {
  // Looked up when the event is handled, not when it is queued. It is null for key and pointer
  // events, which carry no target.
  GameObject* target = e.target.get();
  switch (e.kind) {
    case Kind::Click:
      if (!target) return;
      if (auto* b = target->getComponent<Button>()) {
        // Goes through the whole press so that hold listeners hear it too. Each call does its own
        // checks, so the button's state needs no test here.
        b->pointerDown();
        b->pointerUp();
        b->click();
      } else if (auto* d = target->getComponent<Dropdown>(); d && d->acceptsInput()) {
        d->expanded = !d->expanded;
      }
      return;
    case Kind::Press:
      if (auto* b = target ? target->getComponent<Button>() : nullptr) b->pointerDown();
      return;
    case Kind::Release:
      if (auto* b = target ? target->getComponent<Button>() : nullptr) b->pointerUp();
      return;
    case Kind::Slide:
      if (!target) return;
      if (auto* s = target->getComponent<Slider>(); s && s->acceptsInput()) {
        s->setValue(e.value);
      } else if (auto* d = target->getComponent<Dropdown>(); d && d->acceptsInput()) {
        // Within the list before it becomes an index: a far-off value has no int.
        const float last = d->options.empty() ? 0.0f : static_cast<float>(d->options.size() - 1);
        // With three options, 7.8 gives 2, 1.6 gives 1 and -4 gives 0. A NaN fails both
        // comparisons and also gives 0.
        d->setValue(static_cast<int>(e.value > last ? last : e.value > 0 ? e.value : 0.0f));
      } else if (auto* v = target->getComponent<ScrollRect>(); v && v->isActiveAndEnabled()) {
        v->setHorizontalNormalizedPosition(e.value);
      }
      return;
    case Kind::Key: {
      // A repeated down event adds no second entry, though listeners still hear it.
      if (e.down && !keyHeld(e.key)) keysHeld_.push_back(e.key);
      if (!e.down) std::erase(keysHeld_, e.key);
      // A copy, since a listener may add others. The life check comes right before each call
      // because an earlier listener may have destroyed a later one's owner.
      auto listeners = keyListeners_;
      for (auto& l : listeners) {
        if (alive(l.owner)) l.fn(e.key, e.down);
      }
      return;
    }
    case Kind::PointerDown: pointerDown(e); return;
    case Kind::PointerMove: pointerMove(e); return;
    case Kind::PointerUp: pointerUp(e); return;
  }
}

GameObject* UiInput::hitTest(Vec2 at) const {
  GameObject* hit = nullptr;
  // Later widgets draw over earlier ones, so the last match is on top.
  for (Component* c : Engine::current().components()) {
    auto* r = dynamic_cast<RectTransform*>(c);
    if (!r || !r->gameObject().activeInHierarchy() || !touchArea(*r).contains(at)) continue;
    GameObject& o = r->gameObject();
    // Only these controls can be hit, so a label or picture drawn over a button does not block it.
    // Whether the control accepts input is not asked: a button that is not interactable still
    // takes the touch from what lies beneath.
    if (o.getComponent<Button>() || o.getComponent<Slider>() || o.getComponent<Dropdown>() ||
        o.getComponent<ScrollRect>()) {
      hit = &o;
    }
  }
  return hit;
}

void UiInput::slideFromPointer(GameObject& target, Vec2 at) {
  auto* s = target.getComponent<Slider>();
  auto* r = target.getComponent<RectTransform>();
  if (!s || !r || !s->acceptsInput()) return;
  Rect rect = r->rect();
  // On a track from 100 to 300, a touch at 150 gives 0.25, which is 2.5 in a range of 0 to 10. The
  // clamp turns touches on the overhanging knob into the end values.
  float t = rect.width > 0 ? std::clamp((at.x - rect.x) / rect.width, 0.0f, 1.0f) : 0;
  s->setValue(s->minValue() + t * (s->maxValue() - s->minValue()));
}

void UiInput::pointerDown(const Event& e) {
  // An open dropdown list sits over everything else.
  for (Component* c : Engine::current().components()) {
    auto* d = dynamic_cast<Dropdown*>(c);
    if (!d || !d->expanded || !d->acceptsInput()) continue;
    d->expanded = false;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i) {
      if (d->optionRect(i).contains(e.at)) {
        d->setValue(i);
        // Recorded without a target, so the rest of this touch does nothing and its moves are not
        // taken for hover.
        pointers_.push_back({e.pointer, {}, e.at, e.at, false});
        return;
      }
    }
  }
  // A banner over the menu takes the touch for itself; nothing under it is pressed.
  if (SdkOverlay::current().tapBanner(e.at)) {
    pointers_.push_back({e.pointer, {}, e.at, e.at, false});
    return;
  }
  GameObject* target = hitTest(e.at);
  pointers_.push_back({e.pointer, target, e.at, e.at, false});
  if (!target) return;
  if (auto* b = target->getComponent<Button>()) b->pointerDown();
  // Does nothing unless the target is a slider, which jumps to the touched point at once.
  slideFromPointer(*target, e.at);
}

void UiInput::pointerMove(const Event& e) {
  for (auto& p : pointers_) {
    if (p.id != e.pointer) continue;
    GameObject* target = p.target.get();
    float dx = e.at.x - p.last.x;
    p.last = e.at;
    if (!target) return;
    // A slider inside a scroll view keeps the finger; the view does not scroll.
    if (target->getComponent<Slider>()) {
      slideFromPointer(*target, e.at);
      return;
    }
    ScrollRect* view = scrollViewAbove(*target);
    if (view && !p.dragging && std::fabs(e.at.x - p.start.x) > kDragThreshold) {
      // The finger is scrolling the strip, not pressing the button under it.
      p.dragging = true;
      // Ends the press without a click. The release will find dragging set and return before it
      // reaches click().
      if (auto* b = target->getComponent<Button>()) b->pointerUp();
      view->beginDrag();
      // Replaces the last step with the whole distance since the press, so the content catches up
      // with the finger. Pressed at 100 and moved to 108 and then 115, it first drags by 15, not
      // 7.
      dx = e.at.x - p.start.x;
    }
    if (view && p.dragging) view->drag(dx);
    return;
  }
  // Hover for a mouse with no button held.
  for (Component* c : Engine::current().components()) {
    // Clears every button first, so at most one is hovered afterwards.
    if (auto* b = dynamic_cast<Button*>(c)) b->setHovered(false);
  }
  if (GameObject* over = hitTest(e.at)) {
    if (auto* b = over->getComponent<Button>()) b->setHovered(true);
  }
}

void UiInput::pointerUp(const Event& e) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.pointer; });
  if (it == pointers_.end()) return;
  // Copied because the erase invalidates the iterator. Removing the record up front means no early
  // return below can leave it behind.
  Pointer p = *it;
  pointers_.erase(it);
  GameObject* target = p.target.get();
  if (!target) return;
  if (p.dragging) {
    if (ScrollRect* view = scrollViewAbove(*target)) view->endDrag();
    return;
  }
  auto* b = target->getComponent<Button>();
  // Decided before the release listeners run, since they may move or hide widgets. Sliding off a
  // button and letting go releases it without a click.
  bool over = hitTest(e.at) == target;
  if (b) {
    b->pointerUp();
    if (over) b->click();
  } else if (auto* d = target->getComponent<Dropdown>(); d && over && d->acceptsInput()) {
    d->expanded = !d->expanded;
  }
}

}  // namespace engine
