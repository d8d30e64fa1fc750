/*
 * Presses the promotion, share, rating and more buttons of the panel and checks which addresses
 * are opened, which analytics events are sent and when the entries are hidden. The fixture
 * replaces the device's URL opener, adds a simulated analytics system and fills a promotion record
 * with made-up links. A press goes from the panel through the record to the device, and on to
 * analytics if its manager exists. The record is shared with the panel and read when it starts, so
 * tests change it before calling panel().
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ads/Analyticsmanager.h"
#include "platform/device/Device.h"
#include "platform/sdk/SdkOverlay.h"
#include "platform/sdk/SimulatedAnalytics.h"
#include "promo/UTM_Manager.h"
#include "support/EngineFixture.h"

namespace {

using engine::Device;
using game::UTM_Data;
using game::UTM_Manager;
using CurrentGame = UTM_Data::CurrentGame;

class PromoPanelTest : public testing_support::EngineTest {
 protected:
  PromoPanelTest()
      : analytics(engine().addSystem(std::make_unique<engine::SimulatedAnalytics>(engine(), dir_.path()))) {
    Device::setIdentifier("com.stuntway.game");
    // The result tells the panel whether the link could be opened. A refused address still appears
    // in Device::openedURLs(), which is how the tests see a failed attempt followed by its
    // fallback.
    Device::setURLOpener([this](const std::string& url) { return !refused.count(url); });
    object("Analyticsmanager").addComponent<game::Analyticsmanager>();
    record = std::make_shared<UTM_Data>();
    for (int i = 0; i < UTM_Data::kGames; ++i) {
      record->link(static_cast<CurrentGame>(i)) = std::string("https://promo.example.com/") + UTM_Data::kGameNames[i] + "?src=";
    }
    record->_CurrentGame = CurrentGame::Cobalt;
    record->RateUS = "https://rate.example.com/stuntway";
    record->More = "https://apps.example.com/dev/more";
  }

  // The panel with two promotion entries; `withDropdown` adds the choice of game.
  UTM_Manager& panel(bool withDropdown = false) {
    auto& o = object("UTM_Manager");
    // The object stays inactive while the record, entries and dropdown are filled in, so the
    // manager wakes with its fields in place.
    o.setActive(false);
    auto& manager = o.addComponent<UTM_Manager>();
    manager.container = record;
    for (const char* name : {"AlderTile", "BasaltTile"}) manager.allUTM.emplace_back(&object(name, &o));
    if (withDropdown) {
      auto& dropdown = object("GameChoice").addComponent<engine::Dropdown>();
      // The options follow the order of the game names, so an option's index is also the number of
      // the CurrentGame value.
      for (const char* n : UTM_Data::kGameNames) dropdown.options.push_back(n);
      manager.dropdown = &dropdown;
    }
    o.setActive(true);
    frames(1);
    return manager;
  }
  std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    // takeNew() hands out the events since the last call, so a test that presses in a loop sees
    // just the latest press.
    for (const auto& e : analytics.takeNew()) names.push_back(e.name);
    return names;
  }

  engine::SimulatedAnalytics& analytics;
  std::shared_ptr<UTM_Data> record;
  std::set<std::string> refused;
};

struct Promotion {
  // A pointer to the member function lets one loop press a different button for each row.
  void (UTM_Manager::*press)(const std::string&);
  const char* opened;    // on Android, with Cobalt as this build's game
  const char* fallback;  // when that link cannot be opened
  const char* event;
};

// The press argument "Home" becomes the front part of the event name, as in "Home_AlderUTM". On
// Android Heron opens a fixed address, while the other rows open the record's link with this
// build's game added.
const Promotion kPromotions[] = {
    {&UTM_Manager::Alder, "https://promo.example.com/Alder?src=Cobalt", "market://details?id=com.example.alder",
     "Home_AlderUTM"},
    {&UTM_Manager::Basalt, "https://promo.example.com/Basalt?src=Cobalt", "market://details?id=com.example.basalt",
     "Home_BasaltUTM"},
    {&UTM_Manager::Dahlia, "https://promo.example.com/Dahlia?src=Cobalt", "market://details?id=com.example.dahlia",
     "Home_DahliaUTM"},
    {&UTM_Manager::Ember, "https://promo.example.com/Ember?src=Cobalt", "market://details?id=com.example.indigo",
     "Home_EmberUTM"},
    {&UTM_Manager::Fennel, "https://promo.example.com/Fennel?src=Cobalt", "market://details?id=com.example.fennel",
     "Home_FennelUTM"},
    {&UTM_Manager::Garnet, "https://promo.example.com/Garnet?src=Cobalt", "market://details?id=com.example.garnet",
     "Home_GarnetUTM"},
    {&UTM_Manager::Cobalt, "https://promo.example.com/Cobalt?src=Cobalt", "market://details?id=com.example.cobalt",
     "Home_CobaltUTM"},
    {&UTM_Manager::Heron, "https://go.example.com/heron-stunts", "market://details?id=com.example.heron",
     "Home_HeronUTM"},
    {&UTM_Manager::Indigo, "https://promo.example.com/Indigo?src=Cobalt", "market://details?id=com.example.indigo",
     "Home_IndigoUTM"},
    {&UTM_Manager::Juniper, "https://promo.example.com/Juniper?src=Cobalt",
     "market://details?id=com.example.juniper", "Home_JuniperUTM"},
    {&UTM_Manager::Kelp, "https://promo.example.com/Kelp?src=Cobalt", "market://details?id=com.example.kelp",
     "Home_KelpUTM"},
    {&UTM_Manager::Lichen, "https://promo.example.com/Lichen?src=Cobalt", "market://details?id=com.example.lichen",
     "Home_LichenUTM"},
};

TEST_F(PromoPanelTest, OnAndroidEachPromotionTagsItsLinkWithThisGameAndReportsThePress) {
  auto& promo = panel();
  for (const auto& p : kPromotions) {
    (promo.*p.press)("Home");
    EXPECT_EQ(Device::openedURLs().back(), p.opened);
    EXPECT_EQ(eventNames(), std::vector<std::string>{p.event});
  }
  // Twelve presses leave twelve addresses, so no link that opened was followed by a store page.
  EXPECT_EQ(Device::openedURLs().size(), 12u);
}

TEST_F(PromoPanelTest, ALinkThatCannotBeOpenedFallsBackToTheGamesStorePageAndIsStillReported) {
  auto& promo = panel();
  for (const auto& p : kPromotions) {
    // Refusals pile up over the loop, which does no harm because the rows open different links.
    refused.insert(p.opened);
    (promo.*p.press)("Home");
    const auto& opened = Device::openedURLs();
    ASSERT_GE(opened.size(), 2u);
    // The last two addresses show the order: the promotion link is tried first, then the store
    // page. The event is still sent once, not once per attempt.
    EXPECT_EQ(opened[opened.size() - 2], p.opened);
    EXPECT_EQ(opened.back(), p.fallback);
    EXPECT_EQ(eventNames(), std::vector<std::string>{p.event});
  }
}

TEST_F(PromoPanelTest, OnIosTheConfiguredLinkOpensAsItIsWithoutFallbackOrEvent) {
  // The flag is set before the panel is built, so the panel starts with it already in place.
  record->Ios = true;
  auto& promo = panel();
  promo.Heron("Home");
  // On iOS Heron uses the record's link as well, and no game name is added after "?src=".
  EXPECT_EQ(Device::openedURLs().back(), "https://promo.example.com/Heron?src=");
  refused.insert("https://promo.example.com/Alder?src=");
  promo.Alder("Home");
  // Two presses gave two addresses. The refused Alder link is the second one, and no store page
  // came after it.
  EXPECT_EQ(Device::openedURLs().size(), 2u) << "no fallback";
  EXPECT_TRUE(eventNames().empty());
}

TEST_F(PromoPanelTest, WithoutTheAnalyticsManagerAPressStillOpensItsLink) {
  // The analytics manager is gone before the panel exists, so both start-up and the press have to
  // cope without it.
  engine().destroyImmediate(game::Analyticsmanager::instance->gameObject());
  auto& promo = panel();
  promo.Kelp("Home");
  EXPECT_EQ(Device::openedURLs().back(), "https://promo.example.com/Kelp?src=Cobalt");
  EXPECT_TRUE(eventNames().empty());
}

TEST_F(PromoPanelTest, TheDropdownOpensOnTheRecordsGameAndChoosingAnotherChangesIt) {
  auto& promo = panel(true);
  EXPECT_EQ(promo.dropdown->value(), static_cast<int>(CurrentGame::Cobalt));
  // Index 0 is easily mistaken for "nothing chosen". As the dropdown opened on Cobalt, going to 0
  // is a change and must reach the record.
  promo.dropdown->setValue(0);
  EXPECT_EQ(record->_CurrentGame, CurrentGame::Alder) << "the first entry is a change too";
}

TEST_F(PromoPanelTest, TheDropdownChoosesWhichGameThisBuildIsForEveryLaterPress) {
  auto& promo = panel(true);
  // Index 3 is Ember, and the next press already carries it in its link. The choice is read at the
  // press, not fixed when the panel starts.
  promo.dropdown->setValue(3);
  EXPECT_EQ(record->_CurrentGame, CurrentGame::Ember) << "kept in the shared record";
  promo.Alder("Home");
  EXPECT_EQ(Device::openedURLs().back(), "https://promo.example.com/Alder?src=Ember");
}

TEST_F(PromoPanelTest, EntriesAreHiddenWithoutNetworkOrWhenTheRecordSaysSo) {
  struct Case {
    bool online, hideUTM, visible;
  };
  // The four combinations cover both conditions: the entries show only when the device is online
  // and the record does not hide them.
  for (auto c : {Case{true, false, true}, Case{false, false, false}, Case{true, true, false}, Case{false, true, false}}) {
    Device::setInternetReachability(c.online ? engine::NetworkReachability::ViaCarrier
                                             : engine::NetworkReachability::NotReachable);
    record->hideUTM = c.hideUTM;
    auto& promo = panel();
    // This reads the entry's own active flag, so the state of the panel object above it plays no
    // part.
    for (auto& entry : promo.allUTM) EXPECT_EQ(entry->activeSelf(), c.visible) << c.online << c.hideUTM;
    // The panel is removed so that the next case starts a new one, which looks at the network and
    // the record afresh.
    engine().destroyImmediate(promo.gameObject());
  }
}

TEST_F(PromoPanelTest, ShareSendsTheStorePageAsSubjectTitleAndTextAndCopiesIt) {
  auto& promo = panel();
  // The address ends in the identifier that the fixture gave the device, so the page belongs to
  // the running game and not to a promoted one.
  const std::string page = "https://apps.example.com/store/apps/details?id=com.stuntway.game";
  EXPECT_EQ(promo.subject, page);
  EXPECT_EQ(promo.shareMessage, page);
  promo.Share();

  std::vector<std::string> calls;
  for (const auto& c : Device::javaCalls()) {
    // A logged call is flattened to kind, target, member and arguments. Creating an object has no
    // member, which is why the first expected line ends in a space.
    std::string line = c.kind + " " + c.target + " " + c.member;
    for (const auto& a : c.arguments) line += " " + a;
    calls.push_back(line);
  }
  // This names the intent object made by the first call, so the later lines prove that the same
  // object is filled in and then started.
  const std::string intent = "android.content.Intent#1";
  // The list is compared in order and in full: the action, type and extras must be set before
  // startActivity, and an extra call would fail too.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "new android.content.Intent ",
                       "static android.content.Intent ACTION_SEND",
                       "call " + intent + " setAction android.intent.action.SEND",
                       "call " + intent + " setType text/plain",
                       "static android.content.Intent EXTRA_SUBJECT",
                       "call " + intent + " putExtra android.intent.extra.SUBJECT " + page,
                       "static android.content.Intent EXTRA_TITLE",
                       "call " + intent + " putExtra android.intent.extra.TITLE " + page,
                       "static android.content.Intent EXTRA_TEXT",
                       "call " + intent + " putExtra android.intent.extra.TEXT " + page,
                       "static activity currentActivity",
                       "call activity startActivity " + intent,
                   }));
  EXPECT_EQ(Device::clipboard(), page);
  const auto& overlay = engine::SdkOverlay::current();
  EXPECT_TRUE(overlay.noticeVisible(engine().clock().realtimeSinceStartup));
  EXPECT_EQ(overlay.notice->text, "Link copied");
  // The notice is timed by real time since start-up and must be gone after 2.1 seconds.
  seconds(2.1);
  EXPECT_FALSE(overlay.noticeVisible(engine().clock().realtimeSinceStartup));
}

TEST_F(PromoPanelTest, RateOpensTheRatingPageOrElseThisGamesStoreLink) {
  auto& promo = panel();
  promo.RateUs();
  EXPECT_EQ(Device::openedURLs().back(), "https://rate.example.com/stuntway");
  // The same button is pressed again with its page now refused, so the store link that follows is
  // purely the fallback.
  refused.insert("https://rate.example.com/stuntway");
  promo.RateUs();
  EXPECT_EQ(Device::openedURLs().back(), "market://details?id=com.stuntway.game");
  promo.More();
  EXPECT_EQ(Device::openedURLs().back(), "https://apps.example.com/dev/more");
  EXPECT_TRUE(eventNames().empty()) << "share, rate and more are not reported";
}

}  // namespace
