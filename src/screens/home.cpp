/*
 * Keeps the home screen's panels in step with the profile by running named steps in a fixed order.
 * Start registers callbacks for profile changes and opened panels, then runs the full creation
 * sequence; afterwards those callbacks only raise a flag, and Update answers it with one run of
 * the panel steps. Run guards both sequences: it catches a step's exception and marks the time in
 * which changes must not raise the flag.
 */
#include "screens/home.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "content/screen_id.h"
#include "panels/panel_frame.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"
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
#include "screens/screen_fade.h"
#include "screens/set_info.h"
#include "screens/skin_select.h"
#include "screens/world_map.h"

namespace game {

using namespace platform;

namespace {

constexpr int kResetKey = 'd';

// Finds a panel or throws, so a missing one surfaces in Run's catch as a logged step instead of a
// null dereference. The search covers hidden panels, which most steps have to reach.
template <class T>
T& RequirePanel(const char* name) {
  T* panel = UtilHelper::FindObjectOfTypeAll<T>();
  if (!panel) throw std::runtime_error(fmt::format("the screen has no {} panel", name));
  return *panel;
}

}  // namespace

void Home::Start() {
  // Whatever changes the profile, and whenever a panel opens, the screen is drawn again once,
  // in the next update: a claim followed at once by a purchase finds the coins it paid.
  const Ref<Home> self(this);
  // The callbacks outlive this call, so they hold a Ref and test it before use. Changes reported
  // while running_ is set are ignored; otherwise a step that touches the profile would ask for
  // another redraw each time it ran.
  auto stale = [self] {
    if (Home* home = self.Get(); home && !home->running_) home->stale_ = true;
  };
  Player::OnChanged.Set("Home", stale);
  PanelFrame::OnOpened.Set("Home", stale);

  // The profile and the development level come before the panel steps, because those read the
  // current level when they draw.
  Steps steps = {{"home music",
                  [] {
                    if (AudioHelper* audio = AudioHelper::Instance())
                      audio->SwapBgmType(AudioHelper::BgmType::Home);
                  }},
                 {"profile", [] { Player::Instance(); }},
                 {"development level", [] {
                    if (DevMode::Enabled()) Player::Instance().SetCurLevelIndex(DEV_LEVEL);
                  }}};
  for (auto& step : PanelSteps()) steps.push_back(std::move(step));
  steps.push_back({"rank", [] { RankHelper::UpdateRank(); }});
  steps.push_back({"leaderboard", [] { RequirePanel<Leaderboard>("Leaderboard").UpdatePanel(); }});
  // Runs last, when the panel has already been drawn. running_ is still set here, so an opening
  // reported during this step does not raise stale_.
  steps.push_back({"sign-in on a new day", [] {
                     DailyReward& signIn = RequirePanel<DailyReward>("DailyReward");
                     if (UtilHelper::IsGreaterDay(Player::Instance().LastClaimTimeStamp())) {
                       log::Info("Home: a new day, the sign-in panel opens");
                       PanelFrame::Show(signIn.GetElement());
                     }
                   }});
  Run(steps, "creation");
  stale_ = false;
}

Home::Steps Home::PanelSteps() {
  // The panels' own creation steps (the world map's choice of map) ran when they woke up,
  // before this, so the first redraw shows the map they chose.
  return {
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
      {"world map", [] { RequirePanel<WorldMap>("WorldMap").Refresh(); }},
      {"name popup", [] { RequirePanel<SetInfo>("SetInfo").UpdateNoti(); }},
      {"start button",
       [this] {
         // A missing label is thrown as an error too, so Run logs it under this step's name.
         Label* label = panel::LabelAt(GetElement(), "StartButton/LevelText");
         if (!label) throw std::runtime_error("no label at StartButton/LevelText");
         label->SetText(Tr("home.start", Player::Instance().CurLevelIndex()));
       }},
  };
}

// Steps after a failed one are skipped, while the panels drawn before it keep their new state. The
// loop is left by break, not return, so running_ is cleared on that path as well; left set, it
// would silence the callbacks for good.
void Home::Run(const Steps& steps, const char* what) {
  running_ = true;
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      steps[i].second();
    } catch (const std::exception& e) {
      log::Error(fmt::format("Unhandled error in the home screen's {}, step {} ({}): {}", what,
                             i + 1, steps[i].first, e.what()));
      break;
    }
  }
  running_ = false;
}

void Home::Sync() {
  // Cleared before the run, so a failing step is not tried again every frame but only after the
  // next change.
  stale_ = false;
  Run(PanelSteps(), "update");
}

void Home::Update() {
  // A development aid only: on a desktop every player has a keyboard.
  if (DevMode::Enabled() && GetEngine().GetInput().KeyDown(kResetKey)) {
    Player::Reset();
    GetEngine().Screens().Load(ScreenId::Boot);
    // Leaves before the redraw, since the boot screen has been asked for and the profile was just
    // reset.
    return;
  }
  // However many changes came since the last update, they cost one redraw.
  if (stale_) Sync();
}

void Home::StartGame() {
  Player::Save();
  ScreenFade::FadeAndLoad(ScreenId::Level);
}

void Home::PlaySfx() { AudioHelper::Click(); }

void Home::Reflect(TypeBuilder<Home>& t) {
  t.Method("StartGame", &Home::StartGame).Method("PlaySfx", &Home::PlaySfx);
}

}  // namespace game
