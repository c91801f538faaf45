/*
 * Plays the seven-day sign-in reward on the home screen, from the press on a card to the coins
 * landing on the balance. The profile holds the state: the place in the cycle of seven, the total
 * number of claims and the time of the last one. Whether a card can be claimed follows from that
 * time and the clock, so the tests set both before entering the home screen. A claim is paid and
 * saved at the press, while the balance label waits for the flying coins; tests that read the
 * label must let time pass first.
 */
#include "screens/daily_reward.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/image.h"
#include "screens/panel_fixture.h"
#include "screens/reward_fx.h"

namespace game {
namespace {

using platform::LocalDateTime;

constexpr const char* kPanel = "UI/DailyReward/Window/Content/";

class DailyRewardTest : public test::PanelTest {
 protected:
  /// Each card as it shows: its background ("cur", "further", "past"; with a 7 on the last
  /// card) and marks: "+done", "+claim" (the claim button), "+pending".
  std::vector<std::string> Cards() {
    std::vector<std::string> out;
    for (int n = 1; n <= 7; ++n) {
      const std::string card = std::string(kPanel) + "Day" + std::to_string(n);
      const std::string pic = h.Find(card)->GetComponent<platform::Image>()->picture.path;
      // The look is what follows the last underscore, less the four characters of the extension: a
      // picture ending in "day7_cur.svg" gives "cur", and the next step but one makes it "cur7".
      std::string look = pic.substr(pic.rfind('_') + 1);
      look = look.substr(0, look.size() - 4);
      if (pic.find("day7_") != std::string::npos) look += "7";
      // The marks are tested separately, so a card wrongly showing two of them yields both, such
      // as "+done+claim", and fails the comparison.
      if (h.Find(card + "/Done")->ActiveSelf()) look += "+done";
      if (h.Find(card + "/ClaimButton")->ActiveSelf()) look += "+claim";
      if (h.Find(card + "/ClaimPendingButton")->ActiveSelf()) look += "+pending";
      out.push_back(look);
    }
    return out;
  }
  // Looks at the element's own flag only, so it can answer true while the panel around it is
  // closed.
  bool Shown(const std::string& rel) { return h.Find(std::string(kPanel) + rel)->ActiveSelf(); }
  /// A profile that claimed `claims` days so far, the last one at `when`.
  void Claimed(int claims, const LocalDateTime& when) {
    // The index is the place in the cycle and the count is the running total. Two claims give
    // index 2, which makes Day3 the next card; seven would give index 0 and count 7.
    P().claimDailyRewardIndex = claims % 7;
    P().claimDailyRewardCounts = claims;
    // Moves the clock to the claim in order to take its stamp and leaves it there, so the caller
    // must set the present time afterwards.
    SetLocalNow(when);
    P().lastClaimTimeStamp = UtilHelper::NowTimeStamp();
    Player::Save();
  }
  void ClaimCard(int n) {
    h.Click(std::string(kPanel) + "Day" + std::to_string(n) + "/ClaimButton");
  }
  /// How far an element stands from the centre of card `card` ("Day3").
  float DistanceTo(const platform::Element& e, const std::string& card) {
    // Only x and y count; the depth is dropped.
    const platform::Vec3 a = e.WorldPosition(),
                         b = h.Find(std::string(kPanel) + card)->WorldPosition();
    return (platform::Vec2{a.x, a.y} - platform::Vec2{b.x, b.y}).Length();
  }
};

TEST_F(DailyRewardTest, NewProfileClaimsTheFirstCard) {
  EnterHome();
  EXPECT_TRUE(h.Visible("UI/DailyReward")) << "a new day opens the panel by itself";
  EXPECT_TRUE(Noti("SignInButton"));
  EXPECT_EQ(Cards(), (std::vector<std::string>{"cur+claim", "further+pending", "further+pending",
                                               "further+pending", "further+pending",
                                               "further+pending", "further7+pending"}));
  EXPECT_EQ(h.LabelText(std::string(kPanel) + "Day1/Coin"), "3500");
  EXPECT_EQ(h.LabelText(std::string(kPanel) + "Day7/Coin"), "7000");
  EXPECT_EQ(h.LabelText(std::string(kPanel) + "WatchCoinButton/Text"), "7000");
  // Despite the element's name the factor shown is 2, which matches the 7000 on the button: twice
  // the 3500 of Day1.
  EXPECT_EQ(h.LabelText(std::string(kPanel) + "WatchCoinButton/X5Text"), "×2");
  EXPECT_TRUE(Shown("WatchCoinButton"));

  ClaimCard(1);
  EXPECT_EQ(P().Coin(), 500 + 3500);
  EXPECT_EQ(P().ClaimDailyRewardIndex(), 1);
  EXPECT_EQ(P().claimDailyRewardCounts, 1);
  EXPECT_EQ(P().LastClaimTimeStamp(), UtilHelper::NowTimeStamp());
  EXPECT_EQ(StoredProfile()["coin"], 4000);
  h.AdvanceMs(2000);  // the coins' flight
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "4000");
  EXPECT_EQ(Cards(), (std::vector<std::string>{"cur+done", "further+pending", "further+pending",
                                               "further+pending", "further+pending",
                                               "further+pending", "further7+pending"}));
  // The video is another way to take the same day's reward, so its button goes once the card is
  // claimed.
  EXPECT_FALSE(Shown("WatchCoinButton"));
  EXPECT_FALSE(Noti("SignInButton"));

  // Back from a level the same day: the panel stays closed and nothing is claimable.
  EnterHome();
  EXPECT_FALSE(h.Visible("UI/DailyReward"));
  // The cards are drawn even though the panel stays closed, so their looks can still be checked.
  EXPECT_EQ(Cards()[0], "cur+done");
}

TEST_F(DailyRewardTest, ClaimedCoinsFlyToTheBalanceWhichCountsUpAsTheyLand) {
  EnterHome();
  ClaimCard(1);
  EXPECT_EQ(StoredProfile()["coin"], 4000) << "paid at once";
  platform::Element* burst = h.Find("UI")->GetComponent<RewardFx>()->CoinBurst();
  ASSERT_TRUE(burst);
  EXPECT_EQ(burst->ChildCount(), 8u);
  EXPECT_LT(DistanceTo(*burst->Child(0), "Day1"), 100) << "the coins leave from the claimed card";
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "500") << "the balance waits for its coins";

  const platform::Vec3 target = h.Find("UI/Coins/Icon")->WorldPosition();
  // Reads the coin through burst, which is gone once the coins have arrived. Call it only while
  // they are in flight.
  auto toTarget = [&] {
    const platform::Vec3 at = burst->Child(7)->WorldPosition();
    return (platform::Vec2{at.x, at.y} - platform::Vec2{target.x, target.y}).Length();
  };
  const float start = toTarget();
  h.AdvanceMs(500);
  EXPECT_LT(toTarget(), start);
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "500") << "no coin has landed yet";
  h.AdvanceMs(300);
  // About 800 ms after the press, some coins have landed and others have not. The exact sum
  // depends on the timing, so the test only sets bounds: above 500 and below 4000.
  const int counting = std::stoi(h.LabelText("UI/Coins/Amount"));
  EXPECT_GT(counting, 500) << "the first coins landed";
  EXPECT_LT(counting, 4000) << "the rest are on their way";
  h.AdvanceMs(1500);
  EXPECT_EQ(h.LabelText("UI/Coins/Amount"), "4000");
  EXPECT_FALSE(h.TryFind("UI/CoinBurst")) << "the coins are gone once they arrived";
}

TEST_F(DailyRewardTest, VideoClaimPaysTheMultipliedAmountOnce) {
  // Two claims up to the day before make Day3 due, worth 4500, or 9000 with the video.
  Claimed(2, {2024, 3, 11, 9, 0, 0});
  SetLocalNow({2024, 3, 12, 10, 0, 0});
  EnterHome();
  EXPECT_EQ(h.LabelText(std::string(kPanel) + "WatchCoinButton/Text"), "9000");
  EXPECT_EQ(Cards()[2], "cur+claim");
  Watch(std::string(kPanel) + "WatchCoinButton");
  EXPECT_EQ(P().Coin(), 500 + 4500 * 2);
  EXPECT_EQ(P().ClaimDailyRewardIndex(), 3);

  // The same reward delivered again (a second grant of one video) finds nothing due.
  EXPECT_FALSE(DailyReward::ClaimAct(4500 * 2));
  EXPECT_EQ(P().Coin(), 500 + 4500 * 2);
  // The refused claim returned false and left the count at 3, so neither the coins nor the place
  // in the cycle moved.
  EXPECT_EQ(P().claimDailyRewardCounts, 3);
}

TEST_F(DailyRewardTest, WhenTheNextClaimIsDue) {
  struct Case {
    const char* what;
    LocalDateTime claimedAt, now;
    bool claimable;
  };
  // The first case spans almost sixteen hours and is not due, the second only two minutes and is
  // due: what matters is that the date has changed.
  const Case cases[] = {
      {"later the same day", {2024, 3, 12, 8, 0, 0}, {2024, 3, 12, 23, 59, 59}, false},
      {"23:59 then 00:01", {2024, 3, 11, 23, 59, 0}, {2024, 3, 12, 0, 1, 0}, true},
      {"three days missed", {2024, 3, 8, 12, 0, 0}, {2024, 3, 12, 12, 0, 0}, true},
      // The game core compares calendar dates, not only the day of the month.
      {"the same day of the next month", {2024, 3, 5, 12, 0, 0}, {2024, 4, 5, 12, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rewrites the claim state for each case, so no case depends on the one before. It has to come
    // before SetLocalNow, since it moves the clock itself.
    Claimed(2, c.claimedAt);
    SetLocalNow(c.now);
    EnterHome();
    EXPECT_EQ(h.Visible("UI/DailyReward"), c.claimable);
    EXPECT_EQ(Noti("SignInButton"), c.claimable);
    // However long ago the last claim was, the next one is the card after it.
    EXPECT_EQ(Cards()[2], c.claimable ? "cur+claim" : "further+pending");
    // Day2 was claimed last. It stays the current card for the rest of that day and becomes a past
    // one only when Day3 falls due.
    EXPECT_EQ(Cards()[1], c.claimable ? "past+done" : "cur+done");
  }
}

TEST_F(DailyRewardTest, TheSeventhClaimStartsTheSequenceAgain) {
  for (int day = 1; day <= 7; ++day) {
    // Days 1 to 7 become 12 to 18 March, one claim on each date.
    SetLocalNow({2024, 3, 11 + day, 10, 0, 0});
    EnterHome();
    ClaimCard(day);
    // The coins leave from the card claimed, the seventh too (after which no card is done).
    platform::Element* burst = h.Find("UI")->GetComponent<RewardFx>()->CoinBurst();
    ASSERT_TRUE(burst);
    EXPECT_LT(DistanceTo(*burst->Child(0), "Day" + std::to_string(day)), 100) << "day " << day;
  }
  EXPECT_EQ(P().Coin(), 500 + 3500 + 4000 + 4500 + 5000 + 5500 + 6000 + 7000);
  // The index wraps from 6 to 0 while the count goes on to 7. With index 0 no card counts as
  // claimed, and today's stamp keeps Day1 from being offered before tomorrow.
  EXPECT_EQ(P().ClaimDailyRewardIndex(), 0);
  EXPECT_EQ(P().claimDailyRewardCounts, 7);
  EXPECT_EQ(Cards(), (std::vector<std::string>{
                         "further+pending", "further+pending", "further+pending", "further+pending",
                         "further+pending", "further+pending", "further7+pending"}));
  EnterHome();
  EXPECT_EQ(Cards()[6], "further7+pending") << "still the same day";

  SetLocalNow({2024, 3, 19, 10, 0, 0});
  EnterHome();
  EXPECT_EQ(Cards()[0], "cur+claim");
  ClaimCard(1);
  EXPECT_EQ(P().claimDailyRewardCounts, 8);
}

TEST_F(DailyRewardTest, TheLastCardWearsItsOwnLooks) {
  Claimed(6, {2024, 3, 11, 9, 0, 0});
  SetLocalNow({2024, 3, 12, 10, 0, 0});
  EnterHome();
  EXPECT_EQ(Cards()[6], "cur7+claim");
  EXPECT_EQ(Cards()[5], "past+done");
  ClaimCard(7);
  EXPECT_EQ(Cards()[6], "further7+pending") << "after the seventh claim no card is done";
  // Day6 loses its done mark as well, because the whole row is drawn from the index, now back at
  // 0.
  EXPECT_EQ(Cards()[5], "further+pending");
}

TEST_F(DailyRewardTest, FetchMarkFollowsTheVideoReadiness) {
  EnterHome();
  EXPECT_FALSE(Shown("WatchCoinButton/Fetch"));
  Ads::SetSdk(nullptr);  // no ad service answers: no video is ready
  // The mark is brought up to date as frames run, so one frame is needed after the service is
  // taken away.
  h.Frames(1);
  EXPECT_TRUE(Shown("WatchCoinButton/Fetch"));
  // Puts the fixture's SDK back so that the null one does not outlast this test.
  Ads::SetSdk(&ads->sdk());
}

TEST_F(DailyRewardTest, RewardAfterTheHomeScreenWasReplacedKeepsTheClaim) {
  EnterHome();
  // Without a ready video the press below could not lead to a reward, and the rest would prove
  // nothing.
  ASSERT_TRUE(GameSDK::IsRewardVideoReady());
  h.Click(std::string(kPanel) + "WatchCoinButton");
  Settle();
  // The player leaves for a level while the video plays.
  h.LoadDesign(R"({"roots": [{"name": "Level", "components": [{"type": "Canvas"}]}]})");
  // The video ends while only the Level design is loaded, so the reward has no sign-in panel to go
  // through and must reach the profile without it.
  h.AdvanceMs(200);
  Settle();
  EXPECT_EQ(P().Coin(), 500 + 3500 * 2);
  EXPECT_EQ(P().ClaimDailyRewardIndex(), 1);
  EXPECT_EQ(StoredProfile()["claimDailyRewardIndex"], 1);
  EnterHome();
  // The new home screen knows of the claim only from the profile, and shows Day1 as done.
  EXPECT_EQ(Cards()[0], "cur+done");
}

}  // namespace
}  // namespace game
