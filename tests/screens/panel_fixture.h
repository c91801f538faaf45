#pragma once

// The home screen's daily panels as the game builds them (their real designs and the real
// content), headless, with a fake wall clock in a fixed time zone, the process services and
// a simulated ad SDK that fills at once and plays a 100 ms test ad.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/game_sdk.h"
#include "app/game_types.h"
#include "content/config.h"
#include "platform/adsdk/auto_presenter.h"
#include "platform/adsdk/simulated_ad_sdk.h"
#include "platform/core/screen_manager.h"
#include "platform/ui/button.h"
#include "profile/game_test_fixture.h"
#include "profile/player.h"
#include "profile/quest_helper.h"
#include "profile/util_helper.h"
#include "screens/achievement.h"
#include "screens/daily_quest.h"
#include "screens/daily_reward.h"
#include "screens/leaderboard.h"
#include "screens/library.h"
#include "screens/set_info.h"

namespace game::test {

/// The panels on a small stand-in of the home screen: a coin label and the side buttons that
/// carry the notice marks.
inline const char* PanelScreen() {
  return R"({"roots": [
  {"name": "Main Camera", "rect": {"z": -10}, "components": [{"type": "Camera"}]},
  {"name": "UI", "components": [{"type": "Canvas", "mode": "Overlay"}], "children": [
    {"name": "Coins", "rect": {"anchor": [0, 1], "pos": [200, -100], "size": [300, 100]}, "children": [
      {"name": "Amount", "rect": {"size": [300, 100]},
       "components": [{"type": "CoinDisplay"}, {"type": "Label", "text": "0"}]}]},
    {"name": "DailyButton", "rect": {"anchor": [0, 0.5], "pos": [100, 300], "size": [150, 150]},
     "components": [{"type": "Image", "picture": "art/ui/button_round.svg"}, {"type": "Button"}],
     "children": [{"name": "Noti", "active": false, "rect": {"pos": [50, 50], "size": [50, 50]},
                   "components": [{"type": "Image", "picture": "art/ui/noti.svg"}]}]},
    {"name": "QuestButton", "rect": {"anchor": [0, 0.5], "pos": [100, 100], "size": [150, 150]},
     "components": [{"type": "Image", "picture": "art/ui/button_round.svg"}, {"type": "Button"}],
     "children": [{"name": "Noti", "active": false, "rect": {"pos": [50, 50], "size": [50, 50]},
                   "components": [{"type": "Image", "picture": "art/ui/noti.svg"}]}]},
    {"name": "RankButton", "rect": {"anchor": [0, 0.5], "pos": [100, -100], "size": [150, 150]},
     "components": [{"type": "Image", "picture": "art/ui/button_round.svg"},
                    {"type": "Button", "onClick": [{"target": "UI/SetInfo", "component": "SetInfo", "method": "OpenPopUp"}]}],
     "children": [{"name": "Noti", "active": false, "rect": {"pos": [50, 50], "size": [50, 50]},
                   "components": [{"type": "Image", "picture": "art/ui/noti.svg"}]}]},
    {"template": "screens/parts/daily_quest.json", "active": false,
     "components": {"DailyQuest": {"questBtn": "UI/QuestButton"}}},
    {"template": "screens/parts/achievement.json", "active": false,
     "components": {"Achievement": {"questBtn": "UI/QuestButton"}}},
    {"template": "screens/parts/library.json", "active": false},
    {"template": "screens/parts/leaderboard.json", "active": false},
    {"template": "screens/parts/set_info.json", "active": false,
     "components": {"SetInfo": {"noti": "UI/RankButton/Noti"}}},
    {"template": "screens/parts/daily_reward.json", "active": false,
     "components": {"DailyReward": {"dailyBtn": "UI/DailyButton", "coinTarget": "UI/Coins/Amount"}}}
  ]}]})";
}

class PanelTest : public GameTest {
 protected:
  PanelTest() {
    Config::ResetForTests();  // the shipped content
    platform::SetTimeZoneForTests("Asia/Shanghai");
    SetLocalNow({2024, 3, 12, 10, 0, 0});
    platform::SimulatedAdSettings s;
    s.loadDelayMs = 0;
    s.initDelayMs = 0;
    s.rewardCountdownMs = 100;
    s.interstitialCountdownMs = 100;
    sdk = std::make_unique<platform::SimulatedAdSdk>(s);
    presenter = std::make_unique<platform::AutoPresenter>(h.engine());
    sdk->SetPresenter(presenter.get(), &h.engine().MainQueue());
    Ads::SetSdk(sdk.get());
    app::CreateServices();
    Settle();
  }
  ~PanelTest() override {
    sdk->SetPresenter(nullptr, nullptr);
    Ads::SetSdk(nullptr);
  }

  /// Lets the SDK's thread deliver and the frame loop take its notifications over.
  void Settle() {
    for (int i = 0; i < 20; ++i) {
      sdk->WaitIdle();
      h.Frames(1);
    }
  }

  /// Builds the screen and refreshes the panels from the profile the way the home screen's
  /// creation does, opening the sign-in panel on a new day.
  void EnterHome() {
    h.LoadDesign(PanelScreen(), "panels.json");
    auto* reward = UtilHelper::FindObjectOfTypeAll<DailyReward>();
    reward->UpdateText();
    reward->UpdateClaimUI();
    UtilHelper::FindObjectOfTypeAll<DailyQuest>()->Refresh();
    UtilHelper::FindObjectOfTypeAll<Achievement>()->Refresh();
    UtilHelper::FindObjectOfTypeAll<Library>()->Refresh();
    UtilHelper::FindObjectOfTypeAll<SetInfo>()->UpdateNoti();
    UtilHelper::FindObjectOfTypeAll<Leaderboard>()->UpdatePanel();
    if (UtilHelper::IsGreaterDay(Player::Instance().LastClaimTimeStamp()))
      reward->GetElement()->SetActive(true);
    h.Frames(2);
  }
  /// Shows one panel, and only that one, (as its side button does) and lets it run a frame.
  void Open(const std::string& panel) {
    for (const char* p :
         {"DailyReward", "DailyQuest", "Achievement", "Library", "Leaderboard", "SetInfo"})
      h.Find(std::string("UI/") + p)->SetActive(panel == p);
    h.Frames(1);
  }
  /// Closes every panel (the sign-in one opens by itself on a new day).
  void CloseAll() { Open(""); }
  /// The game restarted: the profile is read again from the store.
  void Restart() { Player::ForgetCurrent(); }

  /// A rewarded video asked for by a button, watched to its end.
  void Watch(const std::string& button) {
    ASSERT_TRUE(GameSDK::IsRewardVideoReady());
    h.Click(button);
    Settle();
    h.AdvanceMs(200);
    Settle();
  }

  Player& P() { return Player::Instance(); }
  bool Noti(const std::string& button) { return h.Find("UI/" + button + "/Noti")->ActiveSelf(); }

  std::unique_ptr<platform::SimulatedAdSdk> sdk;
  std::unique_ptr<platform::AutoPresenter> presenter;
};

}  // namespace game::test
