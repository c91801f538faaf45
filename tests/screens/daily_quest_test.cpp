/*
 * Plays the daily quests through the real home screen and its quest panel. The tests add progress
 * with QuestHelper, enter the home screen again so that the cards show it, then claim and compare
 * the balance, the card texts and the stored profile. A new player has 500 coins, so each expected
 * sum is 500 plus the rewards claimed so far. The day comes from the fixture's clock, which the
 * tests on dates set before they enter.
 */
#include "screens/daily_quest.h"

#include <gtest/gtest.h>

#include "screens/panel_fixture.h"

namespace game {
namespace {

using platform::LocalDateTime;

class DailyQuestTest : public test::PanelTest {
 protected:
  // k counts from 0 and the elements from 1: Card(8) is Quest9. The closing slash lets a child's
  // name be appended directly.
  static std::string Card(int k) {
    return "UI/DailyQuest/Window/Content/Quest" + std::to_string(k + 1) + "/";
  }
  /// What card k shows: "title n/m" and its state: "claim" (the button takes presses),
  /// "counting" (the grey cover is on it) or "done".
  std::string Shows(int k) {
    const std::string c = Card(k);
    std::string state = h.Find(c + "Done")->ActiveSelf()                         ? "done"
                        : h.Find(c + "Button/ClaimButtonDeactive")->ActiveSelf() ? "counting"
                                                                                 : "claim";
    // Exactly one of the done mark and the button should be active. With both or neither the state
    // becomes "?", which no expected text contains, so the comparison fails.
    if (h.Find(c + "Done")->ActiveSelf() == h.Find(c + "Button")->ActiveSelf()) state = "?";
    return h.LabelText(c + "ProgressBar/Title") + " " + h.LabelText(c + "ProgressBar/Number") +
           " " + state;
  }
  void ClaimCard(int k) {
    // A panel that is already open is left alone, so several claims can follow one another.
    if (!h.Visible("UI/DailyQuest")) Open("DailyQuest");
    h.Click(Card(k) + "Button");
  }
  void WinLevels(int n) {
    for (int i = 0; i < n; ++i) QuestHelper::AddLevelQuestProgress();
  }
  std::vector<int32_t> RecordIds() {
    std::vector<int32_t> ids;
    for (const auto& r : P().questProgress) ids.push_back(r.questId);
    return ids;
  }
};

TEST_F(DailyQuestTest, FirstRefreshMakesEveryRecord) {
  EnterHome();
  // There are more quests than cards, because card 0 leads through a chain of three. Hence card 1
  // shows quest 4, and card 8 shows quest 11.
  EXPECT_EQ(RecordIds(), (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
  for (const auto& r : P().questProgress) EXPECT_EQ(r.progress, 0);
  EXPECT_EQ(StoredProfile()["questProgress"].size(), 11u);
  EXPECT_EQ(Shows(0), "通关1个关卡 0/1 counting");
  EXPECT_EQ(Shows(8), "击败2只河童 0/2 counting");
  EXPECT_EQ(h.Find(Card(8) + "Image")->GetComponent<platform::Image>()->picture.path,
            "art/occupants/kappa.svg");
  EXPECT_FALSE(Noti("QuestButton"));
}

TEST_F(DailyQuestTest, TheLevelChainMovesFromQuestToQuestToDone) {
  EnterHome();
  WinLevels(1);
  EnterHome();
  EXPECT_EQ(Shows(0), "通关1个关卡 1/1 claim");
  EXPECT_TRUE(Noti("QuestButton"));
  ClaimCard(0);
  EXPECT_EQ(P().Coin(), 500 + 300);
  // The count carries over to the next quest of the chain: the one win that met 1/1 now reads 1/3,
  // and two more make 3/3, then 3/5.
  EXPECT_EQ(Shows(0), "通关3个关卡 1/3 counting");
  EXPECT_FALSE(Noti("QuestButton"));

  WinLevels(2);
  EnterHome();
  ClaimCard(0);
  EXPECT_EQ(P().Coin(), 500 + 300 + 800);
  EXPECT_EQ(Shows(0), "通关5个关卡 3/5 counting");
  WinLevels(2);
  EnterHome();
  ClaimCard(0);
  EXPECT_EQ(P().Coin(), 500 + 300 + 800 + 1500);
  // No quest follows the third, so the card keeps it and shows it done.
  EXPECT_EQ(Shows(0), "通关5个关卡 5/5 done");
  EXPECT_FALSE(h.Visible(Card(0) + "Button"));
}

// A count never passes its goal ("12/10" read as wrong): a met goal is a full bar with its done
// mark.
TEST_F(DailyQuestTest, ProgressBeyondTheRequirementIsAFullBarWithItsDoneMark) {
  // Works on a copy of the configuration and installs it before the screen opens, so that both the
  // title and the goal are drawn from the changed requirement.
  auto config = std::make_unique<Config>(*Config::Instance());
  for (Quest& q : config->quests)
    if (q.id == 4) q.requirement = 10;
  Config::SetInstanceForTests(std::move(config));
  EnterHome();
  QuestHelper::AddProgress(4, 12);
  EnterHome();
  EXPECT_EQ(Shows(1), "击败10只哥布林 10/10 claim") << "the title says the requirement";
  EXPECT_FLOAT_EQ(h.Fill(Card(1) + "ProgressBar/Progress"), 1.0f);
  EXPECT_TRUE(h.Find(Card(1) + "ProgressBar/Check")->ActiveSelf());
  QuestHelper::AddProgress(5, 2);
  EnterHome();
  // 2 of 5 is 0.4 of the bar.
  EXPECT_FLOAT_EQ(h.Fill(Card(2) + "ProgressBar/Progress"), 0.4f);
  EXPECT_FALSE(h.Find(Card(2) + "ProgressBar/Check")->ActiveSelf());
}

TEST_F(DailyQuestTest, EachPressPaysAtMostOnce) {
  EnterHome();
  QuestHelper::AddProgress(4, 5);
  QuestHelper::AddProgress(11, 2);
  EnterHome();
  Open("DailyQuest");
  // Two presses in a row on one card, then the other card.
  const platform::Vec2 at = h.ScreenCenter(*h.Find(Card(1) + "Button"));
  // The point was measured before the first press, because that press replaces the button with the
  // done mark; the second press must land on the same spot.
  h.ClickAt(at);
  h.ClickAt(at);
  EXPECT_EQ(P().Coin(), 500 + 500);
  ClaimCard(8);
  EXPECT_EQ(P().Coin(), 500 + 500 + 1000);
  EXPECT_EQ(Shows(1), "击败5只哥布林 5/5 done");
  EXPECT_EQ(Shows(8), "击败2只河童 2/2 done");
  // A handler run by something else than the layout's press finds nothing due.
  h.Find(Card(1) + "Button/ClaimButtonActive")->GetComponent<platform::Button>()->Click();
  // Card 1 has already been claimed and card 2 has no progress, so both grounds for paying nothing
  // are covered.
  h.Find(Card(2) + "Button/ClaimButtonActive")->GetComponent<platform::Button>()->Click();
  EXPECT_EQ(P().Coin(), 500 + 500 + 1000);
}

TEST_F(DailyQuestTest, AClaimSurvivesARestart) {
  EnterHome();
  QuestHelper::AddProgress(6, 3);
  EnterHome();
  ClaimCard(3);
  Restart();
  EnterHome();
  EXPECT_EQ(Shows(3), "击败3只灰狼 3/3 done");
  EXPECT_EQ(P().Coin(), 500 + 600);
}

TEST_F(DailyQuestTest, ProgressIsClearedOnceOnANewDay) {
  // Only 13 hours lie between this evening and the next morning's visit, yet the progress is
  // cleared: the calendar date decides, not a span of 24 hours.
  SetLocalNow({2024, 3, 11, 20, 0, 0});
  EnterHome();
  WinLevels(1);
  QuestHelper::AddProgress(4, 3);
  EnterHome();
  EXPECT_EQ(Shows(0), "通关1个关卡 1/1 claim") << "the same day keeps it";

  SetLocalNow({2024, 3, 12, 9, 0, 0});
  EnterHome();  // the sign-in reward stays unclaimed all day
  EXPECT_EQ(Shows(0), "通关1个关卡 0/1 counting");
  EXPECT_EQ(Shows(1), "击败5只哥布林 0/5 counting");
  // The refresh stamps the profile and saves it, which is what keeps the later visits of this day
  // from clearing the progress again.
  EXPECT_EQ(P().lastQuestRefreshTimeStamp, UtilHelper::NowTimeStamp());
  EXPECT_EQ(StoredProfile()["lastQuestRefreshTimeStamp"], UtilHelper::NowTimeStamp());

  SetLocalNow({2024, 3, 12, 11, 0, 0});
  WinLevels(1);
  EnterHome();
  EXPECT_EQ(Shows(0), "通关1个关卡 1/1 claim") << "later visits of the day keep the progress";
  SetLocalNow({2024, 3, 12, 23, 59, 59});
  EnterHome();
  EXPECT_EQ(Shows(0), "通关1个关卡 1/1 claim");
}

TEST_F(DailyQuestTest, CountdownRunsToMidnight) {
  SetLocalNow({2024, 3, 12, 18, 30, 0});
  EnterHome();
  Open("DailyQuest");
  EXPECT_EQ(h.LabelText("UI/DailyQuest/Window/Content/Countdown"), "每日任务将于 05:30:00 后刷新");
  // 61 seconds change both the minutes and the seconds: 05:30:00 less 00:01:01 is 05:28:59.
  clock.Advance(std::chrono::seconds(61));
  h.Frames(1);
  EXPECT_EQ(h.LabelText("UI/DailyQuest/Window/Content/Countdown"), "每日任务将于 05:28:59 后刷新");
}

}  // namespace
}  // namespace game
