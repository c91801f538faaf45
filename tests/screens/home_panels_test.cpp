// The home screen's creation with its real daily panels: every step brings its panel up to date
// from the profile, the sign-in panel opens on a new day only, and a panel missing from the
// design stops the sequence at its step.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/util/local_time.h"
#include "profile/util_helper.h"
#include "screens/home_fixture.h"
#include "support/scratch_dir.h"

namespace game {
namespace {

// Drops the button calls into the element `path` anywhere under `node`.
void DropCallsInto(platform::Json& node, const std::string& path) {
  if (node.is_object()) {
    auto calls = node.find("onClick");
    if (calls != node.end() && calls->is_array())
      for (auto it = calls->begin(); it != calls->end();)
        it = it->value("target", "") == path ? calls->erase(it) : it + 1;
    for (auto& [key, child] : node.items()) DropCallsInto(child, path);
  } else if (node.is_array()) {
    for (auto& child : node) DropCallsInto(child, path);
  }
}

// The home design without the panel `leftOut` (the part's name) and the calls of its button,
// in a folder of this test's own; the real design when `leftOut` is empty.
harness::Options HomeWithout(const std::string& leftOut, const std::string& panelName) {
  if (leftOut.empty()) return {};
  // A folder of this test's own, inside the program's scratch folder (gone when it ends).
  static const harness::ScratchDir scratch("home-panels");
  const auto dir = scratch / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  std::filesystem::create_directories(dir);
  platform::Json doc = platform::design::ReadDocument(
      std::filesystem::path(FLOORBOUND_ASSETS_DIR) / "screens/home.json", "home.json");
  for (auto& root : doc["roots"]) {
    if (root["name"] != "UI") continue;
    auto& children = root["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
      if (it->value("template", "") == "screens/parts/" + leftOut + ".json") {
        children.erase(it);
        break;
      }
  }
  DropCallsInto(doc, "UI/" + panelName);
  std::ofstream(dir / "home.json") << doc.dump();
  return harness::Options().Screens(
      {"screens/boot.json", (dir / "home.json").string(), "screens/level.json"});
}

class HomePanelsTest : public test::HomeFixture {
 protected:
  explicit HomePanelsTest(const std::string& leftOut = "", const std::string& panelName = "")
      : HomeFixture(HomeWithout(leftOut, panelName)) {
    platform::SetTimeZoneForTests("Asia/Shanghai");
    clock.Set(platform::FromLocal({2026, 3, 15, 10, 0, 0}));
    platform::SetGlobalWallClock(&clock);
    signInOpens = true;
  }
  ~HomePanelsTest() override {
    platform::SetGlobalWallClock(nullptr);
    platform::SetTimeZoneForTests(nullptr);
  }

  platform::FakeWallClock clock;
};

TEST_F(HomePanelsTest, EveryPanelIsBroughtUpToDateFromTheProfile) {
  Open([](Player& p) {
    p.curLevelIndex = 6;
    p.claimDailyRewardIndex = 2;
    p.claimDailyRewardCounts = 2;
    p.world.castles[0].buildings[0].index = 2;
  });
  // Sign-in: the amounts and today's card.
  EXPECT_EQ(h.LabelText("UI/DailyReward/Window/Content/Day3/Coin"), "4500");
  EXPECT_EQ(h.LabelText("UI/DailyReward/Window/Content/WatchCoinButton/Text"), "9000");
  EXPECT_TRUE(h.Find("UI/DailyReward/Window/Content/Day3/ClaimButton")->ActiveSelf());
  EXPECT_TRUE(Shown("UI/SignInButton/Noti"));
  // Quests: the records of the day exist, the level chain shows quest 1.
  EXPECT_EQ(P().questProgress.size(), 11u);
  EXPECT_EQ(h.LabelText("UI/DailyQuest/Window/Content/Quest1/ProgressBar/Number"), "0/1");
  // Achievements, library, name dot, start button, world map.
  EXPECT_EQ(h.LabelText("UI/Achievement/Window/Content/List/Content/Item1/ProgressBar/Number"),
            "6/50");
  EXPECT_EQ(h.LabelText("UI/Achievement/Window/Content/List/Content/Item6/ProgressBar/Number"),
            "2/10");
  EXPECT_FALSE(h.Find("UI/Library/Window/Content/Entry4/Locked")->ActiveSelf());
  EXPECT_TRUE(h.Find("UI/Library/Window/Content/Entry5/Locked")->ActiveSelf());
  EXPECT_EQ(h.LabelText("UI/Library/Window/Content/Entry5/Locked/Text"), "7关解锁");
  EXPECT_TRUE(Shown("UI/NameButton/Noti"));
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 6");
  EXPECT_TRUE(h.Find("Map/Map1/Castle1")->ActiveSelf());
  // A new day: the sign-in panel opened by itself, nothing else did.
  EXPECT_TRUE(Shown("UI/DailyReward"));
  for (const char* panel : {"DailyQuest", "Achievement", "Library", "Leaderboard", "SetInfo"})
    EXPECT_FALSE(Shown(std::string("UI/") + panel)) << panel;
}

TEST_F(HomePanelsTest, TheSignInPanelOpensOnANewDayOnly) {
  Open();  // never claimed
  EXPECT_TRUE(Shown("UI/DailyReward"));
  h.Click("UI/DailyReward/Window/Content/Day1/ClaimButton");
  h.Click("UI/DailyReward/Window/Close");
  EXPECT_FALSE(Shown("UI/DailyReward"));
  Open();  // back from a level the same day
  EXPECT_FALSE(Shown("UI/DailyReward"));
  EXPECT_FALSE(Shown("UI/SignInButton/Noti"));
  clock.Set(platform::FromLocal({2026, 3, 16, 0, 1, 0}));
  Open();
  EXPECT_TRUE(Shown("UI/DailyReward")) << "after midnight";
  EXPECT_TRUE(Shown("UI/SignInButton/Noti"));
}

TEST_F(HomePanelsTest, EachSideButtonOpensItsPanel) {
  Open([](Player& p) { p.lastClaimTimeStamp = UtilHelper::NowTimeStamp(); });
  struct Case {
    const char* button;
    const char* panel;
  };
  const Case cases[] = {{"SignInButton", "DailyReward"},
                        {"QuestButton", "DailyQuest"},
                        {"AchievementButton", "Achievement"},
                        {"LibraryButton", "Library"},
                        // no name yet: the leaderboard asks for one first
                        {"LeaderboardButton", "SetInfo"},
                        {"NameButton", "SetInfo"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    OneShots();
    h.Click(std::string("UI/") + c.button);
    h.AdvanceMs(300);
    EXPECT_TRUE(Shown(std::string("UI/") + c.panel));
    EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
    h.Click(std::string("UI/") + c.panel + "/Window/Close");
    EXPECT_FALSE(Shown(std::string("UI/") + c.panel));
  }
}

// A panel's close button and the dim around it click like every other button.
TEST_F(HomePanelsTest, ClosingAPanelClicks) {
  Open([](Player& p) { p.lastClaimTimeStamp = UtilHelper::NowTimeStamp(); });
  const platform::Vec2 screen = h.engine().GetBackend().ScreenSize();
  for (const bool onTheDim : {false, true}) {
    SCOPED_TRACE(onTheDim ? "the dim" : "the close button");
    h.Click("UI/SignInButton");
    h.AdvanceMs(300);
    ASSERT_TRUE(Shown("UI/DailyReward"));
    OneShots();
    if (onTheDim)
      h.ClickAt({screen.x / 2, 10});  // at the edge of the screen, beside the window
    else
      h.Click("UI/DailyReward/Window/Close");
    EXPECT_FALSE(Shown("UI/DailyReward"));
    EXPECT_EQ(OneShots(), std::vector<std::string>{CLICK});
  }
}

class HomeMissingPanelTest : public HomePanelsTest {
 protected:
  HomeMissingPanelTest() : HomePanelsTest("daily_quest", "DailyQuest") {}
};

TEST_F(HomeMissingPanelTest, AMissingPanelStopsTheSequenceAtItsStep) {
  platform::log::LogCapture log;
  Open([](Player& p) { p.curLevelIndex = 6; });
  EXPECT_TRUE(log.Contains(platform::log::Level::Error, "DailyQuest"));
  // The steps before it ran ...
  EXPECT_EQ(h.LabelText("UI/DailyReward/Window/Content/Day1/Coin"), "3500");
  // ... the ones after it did not.
  EXPECT_EQ(h.LabelText("UI/Achievement/Window/Content/List/Content/Item1/ProgressBar/Number"),
            "0/0");
  EXPECT_EQ(h.LabelText("UI/StartButton/LevelText"), "关卡 1");
  EXPECT_FALSE(Shown("UI/DailyReward"));
}

}  // namespace
}  // namespace game
