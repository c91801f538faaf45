/*
 * Prepares a profile in memory, saves it, enters the home screen and uses the achievement window
 * as a player would, checking labels, bars, marks, coins and the stored profile. Claiming a card
 * pays coins and records its index, and the number of recorded indices in turn opens the skin
 * bonuses. Achievement indices count from 0, while the scene elements and the bonuses count from
 * 1.
 */
#include "screens/achievement.h"

#include <gtest/gtest.h>

#include "screens/panel_fixture.h"

namespace game {
namespace {

class AchievementTest : public test::PanelTest {
 protected:
  // Card(0) gives the path ending in "Item1/". The slash at the end lets callers append the name
  // of a child directly.
  static std::string Card(int j) {
    return "UI/Achievement/Window/Content/List/Content/Item" + std::to_string(j + 1) + "/";
  }
  std::string Number(int j) { return h.LabelText(Card(j) + "ProgressBar/Number"); }
  std::string Overall() { return h.LabelText("UI/Achievement/Window/Content/Overall/Text"); }
  bool Done(int k) {
    // The number occurs twice in the path, as in "Bonus2/Done2". The mark's own flag is read,
    // whether or not its parents are shown.
    return h
        .Find("UI/Achievement/Window/Content/Bonus" + std::to_string(k) + "/Done" +
              std::to_string(k))
        ->ActiveSelf();
  }
  void TapSkin(int k) {
    h.Click("UI/Achievement/Window/Content/Bonus" + std::to_string(k) + "/Skin");
  }
  void Claim(int j) { h.Click(Card(j) + "Button"); }
};

TEST_F(AchievementTest, NewProfileCountsEverything) {
  EnterHome();
  Open("Achievement");
  // The level number itself is the progress, so a new player at level 1 already has 1 of 50.
  EXPECT_EQ(Number(0), "1/50");
  EXPECT_EQ(Number(5), "0/10");
  EXPECT_EQ(Number(8), "1/5") << "the starting skin is owned";
  EXPECT_EQ(h.LabelText(Card(0) + "ProgressBar/Title"), "达到50关");
  EXPECT_EQ(h.LabelText(Card(2) + "Button/Bonus"), "50000");
  EXPECT_EQ(Overall(), "进度 0/10");
  EXPECT_FLOAT_EQ(h.Fill("UI/Achievement/Window/Content/Overall/Progress"), 0);
  for (int j = 0; j < 10; ++j)
    EXPECT_TRUE(h.Find(Card(j) + "Button/ClaimButtonDeactive")->ActiveSelf()) << j;
  EXPECT_FALSE(Noti("AchievementButton"));
  // The three bonuses show the achievement skins of the configuration.
  for (int k = 1; k <= 3; ++k)
    EXPECT_EQ(h.Find("UI/Achievement/Window/Content/Bonus" + std::to_string(k) + "/Skin")
                  ->GetComponent<platform::SkeletonGraphic>()
                  ->SkinName(),
              "captain" + std::to_string(7 + k));
}

TEST_F(AchievementTest, ClaimingAtLevelFifty) {
  // Exactly the goal of the first card, which checks that reaching the goal is enough and that it
  // need not be passed.
  P().curLevelIndex = 50;
  Player::Save();
  EnterHome();
  EXPECT_TRUE(Noti("AchievementButton"));
  Open("Achievement");
  EXPECT_FALSE(h.Visible(Card(0) + "Button/ClaimButtonDeactive"));
  EXPECT_FLOAT_EQ(h.Fill(Card(0) + "ProgressBar/Progress"), 1);
  Claim(0);
  EXPECT_EQ(P().Coin(), 500 + 2000);
  EXPECT_EQ(P().completedAchievementId, std::vector<int32_t>{0});
  EXPECT_EQ(StoredProfile()["completedAchievementId"], platform::Json::array({0}));
  EXPECT_TRUE(h.Visible(Card(0) + "Done"));
  EXPECT_FALSE(h.Visible(Card(0) + "Button"));
  EXPECT_EQ(Overall(), "进度 1/10");
  EXPECT_FLOAT_EQ(h.Fill("UI/Achievement/Window/Content/Overall/Progress"), 0.1f);
  EXPECT_FALSE(Noti("AchievementButton")) << "nothing more to claim: the mark goes";

  // The handler run again (by anything but the hidden button) pays nothing.
  h.Find(Card(0) + "Button/ClaimButtonActive")->GetComponent<platform::Button>()->Click();
  // Card 1 needs level 200, so its handler has to refuse an unmet goal, just as the handler of
  // card 0 has to refuse a second claim. Calling the component's Click directly gets round the
  // hidden button.
  h.Find(Card(1) + "Button/ClaimButtonActive")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(P().Coin(), 500 + 2000);
  EXPECT_EQ(P().completedAchievementId.size(), 1u);
}

// A count never passes its goal ("75/50" read as wrong): a met goal is a full bar with its done
// mark.
TEST_F(AchievementTest, ProgressBeyondTheTargetIsAFullBarWithItsDoneMark) {
  // Beyond the goal of 50 but short of the 200 of the next card: the first shows 50/50, the second
  // 75/200, a bar filled to 0.375.
  P().curLevelIndex = 75;
  P().claimDailyRewardCounts = 4;
  Player::Save();
  EnterHome();
  EXPECT_EQ(Number(0), "50/50");
  EXPECT_FLOAT_EQ(h.Fill(Card(0) + "ProgressBar/Progress"), 1);
  // The window is not opened in this test, so the mark's own flag is checked rather than whether
  // it can be seen.
  EXPECT_TRUE(h.Find(Card(0) + "ProgressBar/Check")->ActiveSelf());
  EXPECT_FALSE(h.Find(Card(1) + "ProgressBar/Check")->ActiveSelf());
  EXPECT_EQ(Number(1), "75/200");
  EXPECT_FLOAT_EQ(h.Fill(Card(1) + "ProgressBar/Progress"), 0.375f);
  EXPECT_EQ(Number(5), "4/10");
}

TEST_F(AchievementTest, SkinBonusesOpenAtThreeAndSixClaims) {
  // Set directly, without their goals being met: the bonus depends on how many indices are
  // recorded. Three is the smallest number that opens the first one.
  P().completedAchievementId = {0, 5, 8};
  Player::Save();
  EnterHome();
  Open("Achievement");
  EXPECT_FALSE(Done(1));
  TapSkin(1);
  EXPECT_EQ(P().ownedSkinId, (std::vector<int32_t>{1, 8}));
  EXPECT_EQ(StoredProfile()["ownedSkinId"], platform::Json::array({1, 8}));
  EXPECT_TRUE(Done(1));
  TapSkin(1);
  EXPECT_EQ(P().ownedSkinId, (std::vector<int32_t>{1, 8})) << "a second tap changes nothing";
  TapSkin(2);
  EXPECT_EQ(P().ownedSkinId.size(), 2u) << "six claims are needed";
  EXPECT_FALSE(Done(2));

  // Changed while the window is open and without a save, so the next tap must count the claims
  // anew rather than use a number from when the window opened.
  P().completedAchievementId = {0, 5, 8, 1, 6, 9};
  TapSkin(2);
  EXPECT_EQ(P().ownedSkinId, (std::vector<int32_t>{1, 8, 9}));
  EXPECT_TRUE(Done(2));
  // Six claims open the second bonus but not the third, so this tap must leave the owned skins at
  // three.
  TapSkin(3);
  EXPECT_FALSE(Done(3));
  EXPECT_EQ(Number(8), "3/5") << "taken skins count as owned skins";
}

}  // namespace
}  // namespace game
