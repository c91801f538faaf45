#include "screens/home.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "content/screen_id.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/ui/label.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "profile/rank_helper.h"
#include "profile/util_helper.h"
#include "screens/achievement.h"
#include "screens/audio_helper.h"
#include "screens/daily_quest.h"
#include "screens/daily_reward.h"
#include "screens/dev_mode.h"
#include "screens/leaderboard.h"
#include "screens/library.h"
#include "screens/panel_frame.h"
#include "screens/set_info.h"
#include "screens/skin_select.h"
#include "screens/world_map.h"

namespace game {

using namespace platform;

namespace {

constexpr int kResetKey = 'd';

template <class T>
T& RequirePanel(const char* name) {
  T* panel = UtilHelper::FindObjectOfTypeAll<T>();
  if (!panel) throw std::runtime_error(fmt::format("the screen has no {} panel", name));
  return *panel;
}

}  // namespace

void Home::Start() { CreationSequence(); }

void Home::CreationSequence() {
  // The panels' own creation steps (the world map's choice of map) ran when they woke up,
  // before this, so the first redraw shows the map they chose.
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"home music",
       [] {
         if (AudioHelper* audio = AudioHelper::Instance())
           audio->SwapBgmType(AudioHelper::BgmType::Home);
       }},
      {"profile", [] { Player::Instance(); }},
      {"development level",
       [] {
         if (DevMode::Enabled()) Player::Instance().SetCurLevelIndex(DEV_LEVEL);
       }},
      {"sign-in panel",
       [] {
         DailyReward& signIn = RequirePanel<DailyReward>("DailyReward");
         signIn.UpdateText();
         signIn.UpdateClaimUI();
       }},
      {"skin shop", [] { RequirePanel<SkinSelect>("SkinSelect").Refresh(); }},
      {"daily quests", [] { RequirePanel<DailyQuest>("DailyQuest").Refresh(); }},
      {"achievements", [] { RequirePanel<Achievement>("Achievement").Refresh(); }},
      {"library", [] { RequirePanel<Library>("Library").Refresh(); }},
      {"world map", [] { RequirePanel<WorldMap>("WorldMap").InitMapPic(); }},
      {"name popup", [] { RequirePanel<SetInfo>("SetInfo").UpdateNoti(); }},
      {"start button",
       [this] {
         Element* e = GetElement()->Find("StartButton/LevelText");
         Label* label = e ? e->GetComponent<Label>() : nullptr;
         if (!label) throw std::runtime_error("no label at StartButton/LevelText");
         label->SetText(Tr("home.start", Player::Instance().CurLevelIndex()));
       }},
      {"rank", [] { RankHelper::UpdateRank(); }},
      {"leaderboard", [] { RequirePanel<Leaderboard>("Leaderboard").UpdatePanel(); }},
      {"sign-in on a new day",
       [] {
         DailyReward& signIn = RequirePanel<DailyReward>("DailyReward");
         if (UtilHelper::IsGreaterDay(Player::Instance().LastClaimTimeStamp())) {
           log::Info("Home: a new day, the sign-in panel opens");
           PanelFrame::Show(signIn.GetElement());
         }
       }},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      steps[i].second();
    } catch (const std::exception& e) {
      log::Error(fmt::format("Unhandled error in the home screen's creation, step {} ({}): {}",
                             i + 1, steps[i].first, e.what()));
      return;
    }
  }
}

void Home::Update() {
  // A development aid only: on a desktop every player has a keyboard.
  if (DevMode::Enabled() && GetEngine().GetInput().KeyDown(kResetKey)) {
    Player::Reset();
    GetEngine().Screens().Load(ScreenId::Boot);
  }
}

void Home::StartGame() {
  Player::Save();
  GetEngine().Screens().Load(ScreenId::Level);
}

void Home::PlaySfx() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
}

void Home::Reflect(TypeBuilder<Home>& t) {
  t.Method("StartGame", &Home::StartGame).Method("PlaySfx", &Home::PlaySfx);
}

}  // namespace game
