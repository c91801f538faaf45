#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/game_sdk.h"
#include "content/config.h"
#include "game/game_types.h"
#include "level/game.h"
#include "level/level_fixture.h"
#include "support/quick_ads.h"

using namespace level_test;
using game::Game;
using game::Player;

namespace {

/// The level screen with the process services (audio, ads) and a simulated SDK that fills
/// every request at once and plays a 100 ms test ad to its end.
class GameAdsTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    ads = std::make_unique<harness::QuickAds>(h);
    game::CreateServices();
    Settle();
  }
  void TearDown() override {
    ads.reset();
    LevelFixture::TearDown();
  }
  void Settle() { ads->Settle(); }
  /// A rewarded video asked for by a button, watched to its end.
  void Watch(const std::string& button) {
    ASSERT_TRUE(game::GameSDK::IsRewardVideoReady());
    h.Click(button);
    Settle();
    h.AdvanceMs(200);
    Settle();
  }

  std::unique_ptr<harness::QuickAds> ads;
};

TEST_F(GameAdsTest, AddHpAddsAThirdTruncatedTowardZero) {
  struct Case {
    int atk, after;
  };
  for (const Case c : {Case{10, 13}, Case{2, 2}, Case{-4, -5}}) {
    Play(MakeLevel(c.atk, {{{{EnemyType::Monster1, 99}}}}));
    EXPECT_FALSE(h.Visible("UI/AddHpButton/Fetch")) << "a video is ready";
    Watch("UI/AddHpButton");
    EXPECT_EQ(Game::heroAtk, c.after) << "from " << c.atk;
  }
}

TEST_F(GameAdsTest, SkipAdvancesTheLevelAndLoadsIt) {
  Player::Instance().SetCoin(250);
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 99}}}}));
  Watch("UI/SkipButton");
  h.AdvanceMs(1500);
  EXPECT_EQ(Player::Instance().CurLevelIndex(), 5);
  EXPECT_EQ(Player::Instance().Coin(), 250);
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5：", 0), 0u);
}

TEST_F(GameAdsTest, TheVideoAfterAWinPaysFourHundredMoreAndLoadsTheNextLevel) {
  Player::Instance().SetCoin(250);
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 1}}}}));
  Drop(0, 0);
  h.AdvanceMs(3000);
  ASSERT_TRUE(Won());
  EXPECT_EQ(Player::Instance().Coin(), 350);
  Watch("UI/EndPanel/Panel/ContinueButton");
  EXPECT_EQ(Player::Instance().Coin(), 750);
  h.AdvanceMs(1500);
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5：", 0), 0u);
}

TEST_F(GameAdsTest, TheVideoAfterALossSkipsTheLevel) {
  PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 9}}}}));
  Drop(0, 0);
  h.AdvanceMs(3000);
  ASSERT_TRUE(Lost());
  Watch("UI/EndPanel/Panel/ContinueButton");
  EXPECT_EQ(Player::Instance().CurLevelIndex(), 5);
  ASSERT_EQ(Player::Instance().questProgress.size(), 3u);
  EXPECT_EQ(Player::Instance().questProgress[0].progress, 1);
  h.AdvanceMs(1500);
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5：", 0), 0u);
}

TEST_F(GameAdsTest, ARewardForAReplacedScreenDoesNotTouchIt) {
  Play(MakeLevel(10, {{{{EnemyType::Monster1, 99}}}}));
  h.Click("UI/AddHpButton");                        // the video starts…
  h.engine().Screens().Load(game::ScreenId::Home);  // …and the level screen goes too soon
  h.Frames(2);
  h.AdvanceMs(200);
  Settle();  // the reward arrives: its callback must not run against the old screen
  EXPECT_EQ(h.ActiveScreen(), game::ScreenId::Home);
  EXPECT_EQ(Game::heroAtk, 10);
}

// The player watched the video to its end, but the level screen went before the reward came
// (a home press, a reload): what the reward pays into the profile is still paid; only its
// reload of the level screen is left out.
TEST_F(GameAdsTest, AWatchedRewardIsPaidWhenTheScreenHasGone) {
  struct Case {
    const char* what;
    int monster;                   // the level's one monster, against a hero of 5
    bool endPanel;                 // the video is the end panel's
    const char* button;            // what asks for the video
    int coin, level, levelQuests;  // afterwards; the level quests' progress gained
  };
  const Case cases[] = {
      {"skip", 99, false, "UI/SkipButton", 250, 5, 0},
      {"the video after a win", 1, true, "UI/EndPanel/Panel/ContinueButton", 750, 5, 1},
      {"the video after a loss", 9, true, "UI/EndPanel/Panel/ContinueButton", 250, 5, 1},
  };
  auto levelQuests = [] {
    int progress = 0;
    for (const auto& q : Player::Instance().questProgress)
      if (q.questId == 1) progress = q.progress;
    return progress;
  };
  for (const Case& c : cases) {
    Player::Instance().SetCoin(250);
    const int questsBefore = levelQuests();
    PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, c.monster}}}}));
    Settle();
    if (c.endPanel) {
      Drop(0, 0);
      h.AdvanceMs(3000);
      ASSERT_TRUE(Won() || Lost()) << c.what;
    }
    ASSERT_TRUE(game::GameSDK::IsRewardVideoReady()) << c.what;
    h.Click(c.button);                                // the video starts…
    h.engine().Screens().Load(game::ScreenId::Home);  // …and the level screen goes meanwhile
    h.Frames(2);
    Settle();
    h.AdvanceMs(200);
    Settle();
    EXPECT_EQ(h.engine().Screens().ActiveIndex(), static_cast<int>(game::ScreenId::Home))
        << c.what << ": no reload of a screen that is gone";
    EXPECT_EQ(Player::Instance().Coin(), c.coin) << c.what;
    EXPECT_EQ(Player::Instance().CurLevelIndex(), c.level) << c.what;
    EXPECT_EQ(levelQuests() - questsBefore, c.levelQuests) << c.what;
  }
}

// Each meeting sounds as it happens (a blow, a pick-up, coins), and every button of the level
// screen clicks.
TEST_F(GameAdsTest, FightsPickUpsAndCoinsSoundAndEveryButtonClicks) {
  auto played = [&](const std::string& clip) {
    int n = 0;
    for (const auto& e : h.backend.audio.events) n += e.what == "oneshot" && e.clip == clip;
    return n;
  };
  const std::string hit = "audio/hit.wav", pickup = "audio/pickup.wav", coin = "audio/coin.wav",
                    click = "audio/click.wav";
  struct Case {
    const char* what;
    Enemy occupant;
    std::string clip;
  };
  const Case cases[] = {
      {"a fight", {EnemyType::Monster1, 1}, hit},  {"a trap", {EnemyType::Trap, -1}, hit},
      {"a weapon", {EnemyType::Sword, 3}, pickup}, {"food", {EnemyType::Food, 20}, pickup},
      {"a key", {EnemyType::Key, 0}, pickup},      {"gold", {EnemyType::Gold, 5}, coin},
  };
  for (const Case& c : cases) {
    // A second floor keeps the level going, so the end of the level adds no sound of its own.
    Play(MakeLevel(5, {{{c.occupant}, {{EnemyType::Monster1, 99}}}}));
    h.backend.audio.events.clear();
    Drop(0, 0);
    h.AdvanceMs(3000);
    ASSERT_FALSE(Won() || Lost()) << c.what;
    EXPECT_EQ(played(c.clip), 1) << c.what;
    EXPECT_EQ(played(hit) + played(pickup) + played(coin), 1) << c.what << ": only its own sound";
  }
  for (const char* button :
       {"UI/RetryButton", "UI/HomeButton", "UI/SkipButton", "UI/AddHpButton"}) {
    Play(MakeLevel(5, {{{{EnemyType::Monster1, 99}}}}));
    Settle();
    h.backend.audio.events.clear();
    h.Click(button);
    EXPECT_EQ(played(click), 1) << button;
    Settle();
    h.AdvanceMs(1200);
  }
}

// At the start of each level the screen asks for an interstitial exactly at the levels the
// rhythm names (from level 3 every second level here), retries included.
TEST_F(GameAdsTest, TheLevelScreenShowsInterstitialsAtTheRhythmsLevels) {
  std::vector<int> shownAt;
  int before = 0;
  auto open = [&](int number) {
    Settle();
    ASSERT_TRUE(game::GameSDK::IsInterstitialAdReady()) << "level " << number;
    PlayAt(number, MakeLevel(5, {{{{EnemyType::Monster1, 99}}}}));
    Settle();
    int interstitials = 0;
    for (const auto& shown : ads->presenter().History())
      interstitials += shown.format == platform::AdFormat::Interstitial;
    if (interstitials > before) shownAt.push_back(number);
    before = interstitials;
    h.AdvanceMs(3500);  // the interstitial's countdown, before the next level opens
  };
  for (int number = 1; number <= 8; ++number) open(number);
  open(5);  // a retry of a level the rhythm names
  EXPECT_EQ(shownAt, (std::vector<int>{3, 5, 7, 5}));
}

// A player who has just watched a video is not shown an interstitial at once: none for the
// configured seconds after a rewarded video, whatever the rhythm says; 0 leaves it to the rhythm.
TEST_F(GameAdsTest, NoInterstitialSoSoonAfterARewardedVideo) {
  auto interstitials = [&] {
    int n = 0;
    for (const auto& shown : ads->presenter().History())
      n += shown.format == platform::AdFormat::Interstitial;
    return n;
  };
  auto usePause = [](int seconds) {
    auto config = std::make_unique<game::Config>(*game::Config::Instance());
    config->interstitialPauseAfterVideo = seconds;
    game::Config::SetInstanceForTests(std::move(config));
  };
  EXPECT_EQ(game::Config::Instance()->interstitialPauseAfterVideo, 60) << "on by default";
  struct Case {
    int pause;
    int atOnce;
  };
  for (const Case c : {Case{2, 0}, Case{0, 1}}) {
    SCOPED_TRACE(c.pause);
    usePause(c.pause);
    PlayAt(4, MakeLevel(5, {{{{EnemyType::Monster1, 99}}}}));
    Settle();
    int before = interstitials();
    Watch("UI/SkipButton");  // on to level 5, a level of the rhythm
    h.AdvanceMs(1500);
    Settle();
    ASSERT_EQ(Player::Instance().CurLevelIndex(), 5);
    EXPECT_EQ(interstitials() - before, c.atOnce);
    h.AdvanceMs(3500);  // an interstitial's countdown
    if (c.pause == 0) continue;
    // Once the pause is over, the rhythm has its way again (a retry of level 5).
    h.AdvanceMs(c.pause * 1000);
    before = interstitials();
    Open(5);
    Settle();
    EXPECT_EQ(interstitials() - before, 1);
    h.AdvanceMs(3500);
  }
}

}  // namespace
