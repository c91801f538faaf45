#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/game_sdk.h"
#include "app/game_types.h"
#include "level/game.h"
#include "level/level_fixture.h"
#include "platform/adsdk/auto_presenter.h"
#include "platform/adsdk/simulated_ad_sdk.h"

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
    platform::SimulatedAdSettings s;
    s.loadDelayMs = 0;
    s.initDelayMs = 0;
    s.rewardCountdownMs = 100;
    s.interstitialCountdownMs = 100;
    sdk = std::make_unique<platform::SimulatedAdSdk>(s);
    presenter = std::make_unique<platform::AutoPresenter>(h.engine());
    sdk->SetPresenter(presenter.get(), &h.engine().MainQueue());
    game::Ads::SetSdk(sdk.get());
    app::CreateServices();
    Settle();
  }
  void TearDown() override {
    sdk->SetPresenter(nullptr, nullptr);
    game::Ads::SetSdk(nullptr);
    LevelFixture::TearDown();
  }
  /// Lets the SDK's thread deliver and the frame loop take its notifications over.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      sdk->WaitIdle();
      h.Frames(1);
    }
  }
  /// A rewarded video asked for by a button, watched to its end.
  void Watch(const std::string& button) {
    ASSERT_TRUE(game::GameSDK::IsRewardVideoReady());
    h.Click(button);
    Settle();
    h.AdvanceMs(200);
    Settle();
  }

  std::unique_ptr<platform::SimulatedAdSdk> sdk;
  std::unique_ptr<platform::AutoPresenter> presenter;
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
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5:", 0), 0u);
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
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5:", 0), 0u);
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
  EXPECT_EQ(h.LabelText("UI/Title/Text").rfind("关卡 5:", 0), 0u);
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

}  // namespace
