// The home screen between the taps, on one visit: whatever changes the profile (a claim, a
// purchase, a build) redraws every price button and notice mark from the profile, so what was
// won can be spent at once and what was spent is no longer offered; and every coin gain stops
// at the top of the balance.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/util/local_time.h"
#include "profile/quest_helper.h"
#include "screens/home_fixture.h"
#include "screens/reward_fx.h"

namespace game {
namespace {

constexpr int32_t MOST = std::numeric_limits<int32_t>::max();
constexpr const char* SIGN_IN = "UI/DailyReward/Window/Content/";
constexpr const char* ACHIEVEMENTS = "UI/Achievement/Window/Content/List/Content/Item";

class HomeFlowTest : public test::HomeFixture {
 protected:
  HomeFlowTest() {
    platform::SetTimeZoneForTests("Asia/Shanghai");
    clock.Set(platform::FromLocal({2026, 3, 15, 10, 0, 0}));
    platform::SetGlobalWallClock(&clock);
  }
  ~HomeFlowTest() override {
    platform::SetGlobalWallClock(nullptr);
    platform::SetTimeZoneForTests(nullptr);
  }

  /// The notice marks of the home screen that say something can be bought or built, as
  /// "skin build maps map" with a dash for a mark that is off.
  std::string BuyMarks() {
    std::string out;
    for (const char* mark :
         {"UI/SkinButton/Noti", "UI/BuildButton/Noti", "UI/MapButton/Noti", "Map/CastleNoti"})
      out += std::string(out.empty() ? "" : " ") + (Shown(mark) ? "on" : "-");
    return out;
  }
  /// Which price button a coin skin's card shows: "buy", "grey" or "" (owned).
  std::string Price(int card) {
    if (Shown(Card(card, "BuyButton"))) return "buy";
    if (Shown(Card(card, "BuyDisableButton"))) return "grey";
    return "";
  }
  void OpenPanel(const std::string& button) {
    h.Click("UI/" + button);
    h.AdvanceMs(300);  // the pop-in
  }
  void Close(const std::string& panel) {
    h.Click("UI/" + panel + "/Window/Close");
    h.Frames(2);
  }

  platform::FakeWallClock clock;
};

TEST_F(HomeFlowTest, ASignInClaimCanBeSpentOnTheSameVisit) {
  signInOpens = true;
  Open();  // a new player: 500 coins, and the sign-in panel opens by itself
  ASSERT_TRUE(Shown("UI/DailyReward"));
  EXPECT_EQ(BuyMarks(), "- - - -");

  h.Click(std::string(SIGN_IN) + "Day1/ClaimButton");
  EXPECT_EQ(P().Coin(), 4000);
  EXPECT_EQ(BuyMarks(), "on on on on") << "the coins just won already pay for something";
  Close("DailyReward");

  OpenPanel("SkinButton");
  EXPECT_EQ(Price(1), "buy");   // 1500
  EXPECT_EQ(Price(2), "buy");   // 3000
  EXPECT_EQ(Price(4), "grey");  // 6000
  h.Click(Card(1, "BuyButton"));
  EXPECT_EQ(P().Coin(), 2500);
  EXPECT_EQ(Stored()["ownedSkinId"], platform::Json::array({1, 2}));
  EXPECT_TRUE(h.TryFind("UI/Celebration")) << "a new skin is celebrated";
  EXPECT_TRUE(Shown(Card(1, "WearHint"))) << "and the card says how to wear it";
  EXPECT_EQ(Price(2), "grey") << "what is left no longer pays for the 3000 skin";
  EXPECT_FALSE(Shown("UI/SkinButton/Noti"));

  // Worn: the hint has done its work.
  h.Click(Card(1, "Hero"));
  EXPECT_EQ(Stored()["curSkinId"], 2);
  EXPECT_FALSE(Shown(Card(1, "WearHint")));
  EXPECT_TRUE(Shown(Card(1, "Used")));
}

TEST_F(HomeFlowTest, ABuildShowsInTheShopAtOnce) {
  Open([](Player& p) { p.coin = 1500; });
  EXPECT_EQ(BuyMarks(), "on on on on");
  OpenPanel("BuildButton");
  h.Click(Row(0, "Right/BuildButton"));
  EXPECT_EQ(P().Coin(), 500);
  EXPECT_EQ(BuyMarks(), "- - - -") << "500 coins pay for nothing";

  OpenPanel("SkinButton");
  EXPECT_EQ(Price(1), "grey") << "the 1500 skin is no longer offered";
  h.Click(Card(1, "BuyDisableButton"));
  EXPECT_EQ(P().Coin(), 500);
  EXPECT_EQ(Stored()["ownedSkinId"], platform::Json::array({1}));
}

TEST_F(HomeFlowTest, TheAchievementMarkGoesWithTheLastClaim) {
  Open([](Player& p) {
    p.curLevelIndex = 50;           // achievement 0
    p.claimDailyRewardCounts = 10;  // and 5
  });
  EXPECT_TRUE(Shown("UI/AchievementButton/Noti"));
  OpenPanel("AchievementButton");
  h.Click(std::string(ACHIEVEMENTS) + "1/Button");
  EXPECT_TRUE(Shown("UI/AchievementButton/Noti")) << "one more can be claimed";
  h.Click(std::string(ACHIEVEMENTS) + "6/Button");
  EXPECT_EQ(Stored()["completedAchievementId"], platform::Json::array({0, 5}));
  EXPECT_FALSE(Shown("UI/AchievementButton/Noti")) << "nothing is left to claim";
}

// Every claim pays through the one saturating sum: a balance at the edge stops at its largest
// value instead of wrapping round to a large negative one.
TEST_F(HomeFlowTest, EveryClaimStopsAtTheTopOfTheBalance) {
  struct Case {
    const char* what;
    std::function<void(Player&)> profile;
    std::function<void()> claim;
  };
  const Case cases[] = {
      {"the sign-in", [](Player& p) { p.lastClaimTimeStamp = 0; },
       [this] { h.Click(std::string(SIGN_IN) + "Day1/ClaimButton"); }},
      {"the doubled sign-in", [](Player& p) { p.lastClaimTimeStamp = 0; },
       [this] {
         h.Click(std::string(SIGN_IN) + "WatchCoinButton");
         Settle();
         h.AdvanceMs(200);
         Settle();
       }},
      {"a quest",
       [](Player&) {
         QuestHelper::AddLevelQuestProgress();  // quest 1: one won level
       },
       [this] {
         OpenPanel("QuestButton");
         h.Click("UI/DailyQuest/Window/Content/Quest1/Button");
       }},
      {"an achievement", [](Player& p) { p.curLevelIndex = 50; },
       [this] {
         OpenPanel("AchievementButton");
         h.Click(std::string(ACHIEVEMENTS) + "1/Button");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Player::Reset();
    signInOpens = true;
    Open([&](Player& p) {
      p.coin = MOST - 10;
      // No sign-in unless the case asks, and the quests' day is today.
      p.lastClaimTimeStamp = UtilHelper::NowTimeStamp();
      p.lastQuestRefreshTimeStamp = UtilHelper::NowTimeStamp();
      c.profile(p);
    });
    c.claim();
    EXPECT_EQ(P().Coin(), MOST);
    EXPECT_EQ(Stored()["coin"], MOST);
    h.AdvanceMs(2000);  // the coins' flight
    EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "21.47亿");
  }
}

}  // namespace
}  // namespace game
