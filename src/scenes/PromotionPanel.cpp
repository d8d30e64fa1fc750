#include "scenes/PromotionPanel.h"

#include <array>
#include <string>

#include "menu/MenuWidgets.h"
#include "platform/core/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "promo/UTM_Manager.h"

namespace game {

using engine::GameObject;
using engine::Handle;
using widgets::Layout;
namespace palette = widgets::palette;

namespace {
constexpr const char* kPanelName = "PromotionPanel";

struct Game {
  const char* name;
  void (UTM_Manager::*open)(const std::string&);
};
constexpr std::array<Game, 12> kGames{{{"Alder", &UTM_Manager::Alder},     {"Basalt", &UTM_Manager::Basalt},
                                       {"Dahlia", &UTM_Manager::Dahlia},   {"Ember", &UTM_Manager::Ember},
                                       {"Fennel", &UTM_Manager::Fennel},   {"Garnet", &UTM_Manager::Garnet},
                                       {"Cobalt", &UTM_Manager::Cobalt},   {"Heron", &UTM_Manager::Heron},
                                       {"Indigo", &UTM_Manager::Indigo},   {"Juniper", &UTM_Manager::Juniper},
                                       {"Kelp", &UTM_Manager::Kelp},       {"Lichen", &UTM_Manager::Lichen}}};

void show(engine::Button& button, Handle<GameObject> panel, bool shown) {
  button.onClick.push_back([panel, shown] {
    if (panel) panel->setActive(shown);
  });
}
}  // namespace

void buildPromotionPanel(GameObject& canvas, GameObject& home) {
  std::shared_ptr<UTM_Data> record;
  try {
    record = UTM_Data::asset();
  } catch (const std::exception& e) {
    // Without its record the panel has nothing to show or open: the menu runs on without it.
    engine::Debug::logError(std::string("no promotion panel this run: ") + e.what());
    return;
  }
  GameObject& panel = widgets::panel(canvas, kPanelName, Layout::fill(), palette::night);
  panel.getComponent<engine::Image>()->cornerRadius = 0;
  panel.addComponent<engine::Button>();  // taps stop here, not on the menu below
  Handle<GameObject> panelHandle(panel);
  auto& utm = panel.addComponent<UTM_Manager>();
  utm.container = std::move(record);

  // Below the small banner across the top middle.
  widgets::label(panel, "PromotionTitle", Layout::at({0.5f, 1}, {0, -82}, {600, 80}, {0.5f, 1}), "MORE GAMES", 56,
                 palette::accent);
  // Four columns of three: large tiles, one per game.
  for (size_t i = 0; i < kGames.size(); ++i) {
    const float x = -450 + 300 * static_cast<float>(i % 4);
    const float y = 130 - 130 * static_cast<float>(i / 4);
    engine::Button& tile = widgets::button(panel, kGames[i].name, Layout::at({0.5f, 0.5f}, {x, y}, {270, 110}),
                                           palette::cardLight, kGames[i].name, "", 34);
    tile.onClick.push_back([u = Handle<UTM_Manager>(&utm), open = kGames[i].open] {
      if (u) ((*u).*open)(kPanelName);
    });
    utm.allUTM.emplace_back(tile.gameObject());
  }

  struct Action {
    const char* name;
    const char* caption;
    void (UTM_Manager::*run)();
    float x;
  };
  for (const Action& a : {Action{"Share", "SHARE", &UTM_Manager::Share, -300}, Action{"RateUs", "RATE", &UTM_Manager::RateUs, 0},
                          Action{"More", "MORE", &UTM_Manager::More, 300}}) {
    engine::Button& b = widgets::button(panel, a.name, Layout::at({0.5f, 0}, {a.x, 40}, {260, 96}, {0.5f, 0}),
                                        palette::go, a.caption, "", 40);
    b.onClick.push_back([u = Handle<UTM_Manager>(&utm), run = a.run] {
      if (u) ((*u).*run)();
    });
  }

  // Which of the twelve games this build is.
  GameObject& choice = widgets::group(panel, "CurrentGameDropdown", Layout::at({0, 1}, {144, -44}, {240, 56}, {0, 1}));
  auto& dropdown = choice.addComponent<engine::Dropdown>();
  for (const Game& g : kGames) dropdown.options.emplace_back(g.name);
  utm.dropdown = dropdown;

  // Top left like every screen's back button: the home panel's quit button lies under the top-right corner.
  show(widgets::button(panel, "closePromotionPanel", Layout::at({0, 1}, {28, -24}, {96, 96}, {0, 1}),
                       palette::cardLight, "", "home"),
       panelHandle, false);
  panel.setActive(false);

  // Under the game's title, clear of the small banner across the top middle.
  show(widgets::button(home, "openPromotionPanel", Layout::at({0, 1}, {36, -122}, {96, 96}, {0, 1}),
                       palette::cardLight, "", "star"),
       panelHandle, true);
}

}  // namespace game
