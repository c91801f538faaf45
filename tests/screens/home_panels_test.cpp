// The home screen's creation with the daily panels present: stand-ins registered under the
// panels' type names show that each step calls its panel, in order, once the type exists.
// (They live in a binary of their own: the registry is process-wide.)

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/design/type_registry.h"
#include "platform/design/design_loader.h"
#include "platform/log/log.h"
#include "platform/ui/label.h"
#include "platform/util/local_time.h"
#include "profile/util_helper.h"
#include "screens/home_fixture.h"

namespace game {
namespace {

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// What the screen showed when a stand-in was called: the start label and whether the world
/// map had drawn the first building of earth yet.
std::string Seen() {
  platform::Element* label = platform::Engine::Current().Screens().Find("UI/StartButton/LevelText");
  platform::Element* built = platform::Engine::Current().Screens().Find("Map/Map1/Castle1");
  return label->GetComponent<platform::Label>()->text + (built->ActiveSelf() ? " built" : "");
}

template <size_t N>
struct Name {
  constexpr Name(const char (&v)[N]) { std::copy_n(v, N, text); }
  char text[N];
};

template <Name type>
struct StandIn : platform::Component {
  void Call(const char* method) {
    Calls().push_back(std::string(type.text) + "." + method + ": " + Seen());
  }
  void UpdateText() { Call("UpdateText"); }
  void UpdateClaimUI() { Call("UpdateClaimUI"); }
  void Refresh() { Call("Refresh"); }
  void UpdateNoti() { Call("UpdateNoti"); }
  void UpdatePanel() { Call("UpdatePanel"); }
  static void Reflect(platform::TypeBuilder<StandIn>& t) {
    t.Method("UpdateText", &StandIn::UpdateText)
        .Method("UpdateClaimUI", &StandIn::UpdateClaimUI)
        .Method("Refresh", &StandIn::Refresh)
        .Method("UpdateNoti", &StandIn::UpdateNoti)
        .Method("UpdatePanel", &StandIn::UpdatePanel);
  }
};

constexpr const char* PANELS[] = {"DailyReward", "DailyQuest", "Achievement",
                                  "Library",     "SetInfo",    "Leaderboard"};

// The home design with a hidden element carrying each stand-in, but `left out`.
harness::Options HomeWithPanels(const std::string& leftOut) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / "home_panels_test" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  platform::Json doc = platform::design::ReadDocument(
      std::filesystem::path(FLOORBOUND_ASSETS_DIR) / "screens/home.json", "home.json");
  for (auto& root : doc["roots"]) {
    if (root["name"] != "UI") continue;
    for (const char* type : PANELS)
      if (type != leftOut)
        root["children"].push_back({{"name", std::string(type) + "Panel"},
                                    {"active", false},
                                    {"components", {{{"type", type}}}}});
  }
  std::ofstream(dir / "home.json") << doc.dump();
  return harness::Options().Screens(
      {"screens/boot.json", (dir / "home.json").string(), "screens/level.json"});
}

class HomePanelsTest : public test::HomeFixture {
 protected:
  explicit HomePanelsTest(const std::string& leftOut = "") : HomeFixture(HomeWithPanels(leftOut)) {
    platform::RegisterComponent<StandIn<"DailyReward">>("DailyReward");
    platform::RegisterComponent<StandIn<"DailyQuest">>("DailyQuest");
    platform::RegisterComponent<StandIn<"Achievement">>("Achievement");
    platform::RegisterComponent<StandIn<"Library">>("Library");
    platform::RegisterComponent<StandIn<"SetInfo">>("SetInfo");
    platform::RegisterComponent<StandIn<"Leaderboard">>("Leaderboard");
    Calls().clear();
    clock.Set(platform::FromLocal({2026, 3, 15, 10, 0, 0}));
    platform::SetGlobalWallClock(&clock);
  }
  ~HomePanelsTest() override { platform::SetGlobalWallClock(nullptr); }

  platform::FakeWallClock clock;
};

TEST_F(HomePanelsTest, EveryPanelIsBroughtUpToDateInTheFixedOrder) {
  Open([](Player& p) {
    p.curLevelIndex = 6;
    p.world.castles[0].buildings[0].index = 2;
  });
  EXPECT_EQ(Calls(), (std::vector<std::string>{
                         "DailyReward.UpdateText: 关卡 1",
                         "DailyReward.UpdateClaimUI: 关卡 1",
                         "DailyQuest.Refresh: 关卡 1",
                         "Achievement.Refresh: 关卡 1",
                         "Library.Refresh: 关卡 1",
                         "SetInfo.UpdateNoti: 关卡 1 built",
                         "Leaderboard.UpdatePanel: 关卡 6 built",
                     }));
}

TEST_F(HomePanelsTest, TheSignInPanelOpensOnANewDayOnly) {
  Open();  // never claimed
  EXPECT_TRUE(Shown("UI/DailyRewardPanel"));
  h.Find("UI/DailyRewardPanel")->SetActive(false);
  Open([](Player& p) { p.lastClaimTimeStamp = UtilHelper::NowTimeStamp(); });  // claimed today
  EXPECT_FALSE(Shown("UI/DailyRewardPanel"));
  clock.Set(platform::FromLocal({2026, 3, 16, 0, 1, 0}));
  Open();
  EXPECT_TRUE(Shown("UI/DailyRewardPanel")) << "after midnight";
}

class HomeMissingPanelTest : public HomePanelsTest {
 protected:
  HomeMissingPanelTest() : HomePanelsTest("DailyQuest") {}
};

TEST_F(HomeMissingPanelTest, APanelWhoseTypeExistsMustBeOnTheScreen) {
  platform::log::LogCapture log;
  Open([](Player& p) { p.curLevelIndex = 6; });
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "DailyQuest"));
  EXPECT_EQ(Calls(), (std::vector<std::string>{"DailyReward.UpdateText: 关卡 1",
                                               "DailyReward.UpdateClaimUI: 关卡 1"}));
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 1");
}

}  // namespace
}  // namespace game
