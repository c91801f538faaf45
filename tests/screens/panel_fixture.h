#pragma once

// The home screen's daily panels on the real home screen (the shipped designs and content),
// headless, with a fake wall clock in a fixed time zone, the process services and a simulated
// ad SDK that fills at once and plays a 100 ms test ad.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/ads.h"
#include "ads/game_sdk.h"
#include "content/config.h"
#include "game/game_types.h"
#include "panels/panel_frame.h"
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
#include "support/quick_ads.h"

namespace game::test {

class PanelTest : public GameTest {
 protected:
  static constexpr const char* PANELS[] = {"DailyReward", "DailyQuest",  "Achievement",
                                           "Library",     "Leaderboard", "SetInfo"};

  PanelTest() {
    Config::ResetForTests();  // the shipped content
    platform::SetTimeZoneForTests("Asia/Shanghai");
    SetLocalNow({2024, 3, 12, 10, 0, 0});
    ads = std::make_unique<harness::QuickAds>(h);
    game::CreateServices();
    Settle();
  }
  ~PanelTest() override { ads.reset(); }

  void Settle() { ads->Settle(); }

  /// Opens the real home screen: its creation brings every panel up to date from the profile
  /// and opens the sign-in panel on a new day.
  void EnterHome() {
    h.LoadScreen(1);
    h.Frames(2);
  }
  /// Opens one panel, and only that one, as its side button does, past its pop-in.
  void Open(const std::string& panel) {
    for (const char* p : PANELS) {
      platform::Element* e = h.Find(std::string("UI/") + p);
      if (panel == p)
        PanelFrame::Show(e);
      else
        PanelFrame::Hide(e);
    }
    h.AdvanceMs(300);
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

  std::unique_ptr<harness::QuickAds> ads;
};

}  // namespace game::test
