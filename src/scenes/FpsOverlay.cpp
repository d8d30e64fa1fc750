/*
 * Builds a canvas with one small text label, hands the label to an FPSCounter to write into, and
 * keeps the canvas across scene loads.
 */
#include "scenes/FpsOverlay.h"

#include "menu/FPSCounter.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

void addFpsOverlay(engine::Engine& engine) {
  engine::GameObject& canvas = engine.createObject("FpsCanvas");
  canvas.addComponent<engine::Canvas>().sortingOrder = 100;  // over every scene's own UI
  canvas.addComponent<engine::RectTransform>().fill();
  engine::GameObject& label = engine.createObject("FpsText", &canvas);
  auto& rect = label.addComponent<engine::RectTransform>();
  // Anchors and pivot share one corner, so the position is a plain 12 by 8 inset from it.
  rect.setAnchors({0, 0}, {0, 0});
  rect.pivot = {0, 0};
  rect.anchoredPosition = {12, 8};
  rect.sizeDelta = {160, 28};
  auto& text = label.addComponent<engine::Text>();
  text.fontSize = 20;
  text.alignment = engine::TextAlign::Left;
  label.addComponent<FPSCounter>().fpsDisplay = text;
  // The label is the canvas's child, so keeping the canvas keeps both.
  engine.dontDestroyOnLoad(canvas);
}

}  // namespace game
