// No control and no title of any panel lies where a banner can be while that
// panel is up, at the window shapes players use: a tap there would reach the ad.
#include <functional>
#include <string>
#include <vector>

#include "ads/Ad_Ids.h"
#include "level/LevelFixture.h"
#include "menu/MenuFixture.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/ScrollRect.h"

namespace {

using engine::GameObject;
using engine::Rect;

enum Banners { SmallOnly, BothBanners };

struct Shape {
  const char* name;
  float width, height;
};
const Shape kShapes[] = {{"16:9", 1280, 720}, {"4:3", 1024, 768}, {"21:9", 2520, 1080}};

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isControlOrTitle(const GameObject& o) {
  return o.getComponent<engine::Button>() || o.getComponent<engine::Slider>() || o.getComponent<engine::Dropdown>() ||
         o.getComponent<engine::ScrollRect>() || o.getComponent<engine::Text>();
}

// Every control and text under `root` (not the root itself: it is the panel's backdrop),
// a scroll view's content excepted: it is clipped to the view, which is checked.
void collect(GameObject& root, std::vector<GameObject*>& out, bool isRoot = true) {
  if (!root.activeInHierarchy()) return;
  if (!isRoot && isControlOrTitle(root)) out.push_back(&root);
  if (root.getComponent<engine::ScrollRect>()) return;
  for (engine::Transform* child : root.transform().children()) collect(child->gameObject(), out, false);
}

// Shows `panel` and checks it at every shape against the banners that can be up with it.
void expectClearOfBanners(GameObject& panel, Banners banners) {
  const game::Ad_Ids ids = game::Ad_Ids::load(game::Ad_Ids::assetPath());
  panel.setActive(true);
  for (const Shape& shape : kShapes) {
    engine::Canvas::setAspect(shape.width, shape.height);
    const Rect canvas = engine::Canvas::screenRect();
    std::vector<std::pair<const char*, Rect>> areas{
        {"small banner", engine::bannerRect(engine::AdSize::Banner, ids.bannerPosition, canvas)}};
    if (banners == BothBanners) {
      areas.push_back({"large banner", engine::bannerRect(engine::AdSize::MediumRectangle, ids.largeBannerPosition, canvas)});
    }
    std::vector<GameObject*> parts;
    collect(panel, parts);
    EXPECT_FALSE(parts.empty());
    for (GameObject* part : parts) {
      Rect r = part->getComponent<engine::RectTransform>()->rect();
      for (const auto& [banner, area] : areas) {
        EXPECT_FALSE(overlaps(r, area)) << part->path() << " under the " << banner << " at " << shape.name;
      }
    }
  }
  engine::Canvas::setAspect(engine::Canvas::kReferenceWidth, engine::Canvas::kReferenceHeight);
  panel.setActive(false);
}

struct PanelCase {
  const char* name;
  Banners banners;
};

class MenuBannerClearance : public menu_testing::MenuTest {};

TEST_F(MenuBannerClearance, EveryMenuPanel) {
  openMenu();
  // The home panel and the screens opened over it keep the small banner; the
  // overlays opened by the panel operations bring the large one.
  for (auto c : {PanelCase{"VehicleSelectionPanel", SmallOnly}, PanelCase{"LevelSelectionPanel", SmallOnly},
                 PanelCase{"PromotionPanel", SmallOnly}, PanelCase{"GaragePanel", BothBanners},
                 PanelCase{"SettingsPanel", BothBanners}, PanelCase{"ExitPanel", BothBanners},
                 PanelCase{"LoadingPanel", BothBanners}}) {
    SCOPED_TRACE(c.name);
    GameObject& panel = find(c.name);
    const bool wasShown = panel.activeSelf();
    expectClearOfBanners(panel, c.banners);
    panel.setActive(wasShown);
  }
}

class LevelBannerClearance : public level_testing::LevelTest {};

TEST_F(LevelBannerClearance, ThePauseCompletionAndLoadingPanels) {
  startLevel(0);
  for (const char* name : {"levelPausePanel", "levelCompletePanel", "LoadingScreen"}) {
    SCOPED_TRACE(name);
    expectClearOfBanners(find(name), BothBanners);
  }
}

}  // namespace
