#pragma once
// The level strip's cards show their course, seen from above. A picture is made only
// for a card in view or next to it, one per frame and never in the frame the strip
// opens, so the menu never waits for one; a card shows its plain face until its picture
// is drawn. Pictures of cards scrolled away are let go, so only a few are kept.
// Headless runs make none.
#include <map>

#include "platform/core/Component.h"
#include "platform/core/Handle.h"
#include "platform/core/PictureCamera.h"
#include "platform/ui/RectTransform.h"

namespace game {

class LevelCardPictures : public engine::Component {
 public:
  static constexpr int kWidth = 176, kHeight = 192;  // pixels: a card's size in a 720-line window

  engine::Handle<engine::RectTransform> view;                // the strip's visible area
  std::vector<engine::Handle<engine::RectTransform>> cards;  // by level

  // The name the card of `level` shows its picture by (Image::picture).
  static std::string pictureName(int level);

  void onEnable() override;
  void lateUpdate() override;

 private:
  struct Span {
    int first = 0, last = -1;
  };
  Span cardsInView() const;
  int nextToPicture(Span wanted) const;
  void startPicture(int level);

  bool firstFrameDrawn_ = false;
  // Kept pictures by level; an absent handle marks a level whose course could not be loaded.
  std::map<int, engine::Handle<engine::PictureCamera>> pictures_;
  engine::Handle<engine::GameObject> course_;  // the course being pictured, until it is drawn
  engine::Handle<engine::PictureCamera> waiting_;
};

}  // namespace game
