#include "game/game_types.h"

#include "ads/ads.h"
#include "boot/load_scene.h"
#include "content/screen_id.h"
#include "level/game.h"
#include "level/guide.h"
#include "level/hero_renderer.h"
#include "level/movable.h"
#include "level/piece_introduction.h"
#include "panels/panel_frame.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/achievement.h"
#include "screens/audio_helper.h"
#include "screens/coin_display.h"
#include "screens/daily_quest.h"
#include "screens/daily_reward.h"
#include "screens/demo_drop.h"
#include "screens/demo_showcase.h"
#include "screens/home.h"
#include "screens/leaderboard.h"
#include "screens/library.h"
#include "screens/motion.h"
#include "screens/reward_fx.h"
#include "screens/set_info.h"
#include "screens/setting.h"
#include "screens/skin_select.h"
#include "screens/world_map.h"

namespace game {

namespace {

// The profile knows no screen: what each of its changes redraws is decided here, where every
// type is known. Hidden components are refreshed too, so a panel shows the right value the
// moment it opens.
void WireProfileHooks() {
  Player::OnCoinChanged.Set("CoinDisplay", [](int32_t coin) {
    for (CoinDisplay* display : UtilHelper::FindObjectsOfTypeAll<CoinDisplay>())
      display->UpdateText(coin);
  });
  Player::OnPreferencesChanged.Set("Setting", [] {
    for (Setting* setting : UtilHelper::FindObjectsOfTypeAll<Setting>()) setting->UpdateUI();
  });
  // A new skin shows at once on every hero of the screen.
  Player::OnCurSkinChanged.Set("HeroRenderer", [](int32_t skinId) {
    for (HeroRenderer* r : UtilHelper::FindObjectsOfTypeAll<HeroRenderer>())
      r->UpdateRenderer(skinId);
  });
  // A claim (or any change of the sign-in state) redraws the sign-in panel of the screen.
  Player::OnClaimUIChanged.Set("DailyReward", [] {
    if (DailyReward* panel = UtilHelper::FindObjectOfTypeAll<DailyReward>()) panel->UpdateClaimUI();
  });
}

// The panel frames sit below the audio component: their buttons click through it from here.
void WirePanelHooks() {
  PanelFrame::OnTapped.Set("AudioHelper", [] { AudioHelper::Click(); });
}

}  // namespace

void RegisterGameTypes() {
  platform::design::RegisterEngineTypes();
  platform::RegisterComponent<AudioHelper>("AudioHelper");
  platform::RegisterComponent<Setting>("Setting");
  platform::RegisterComponent<CoinDisplay>("CoinDisplay");
  platform::RegisterComponent<Ads>("Ads");
  platform::RegisterComponent<LoadScene>("LoadScene");
  platform::RegisterComponent<Home>("Home");
  platform::RegisterComponent<PanelFrame>("PanelFrame");
  platform::RegisterComponent<WorldMap>("WorldMap");
  platform::RegisterComponent<SkinSelect>("SkinSelect");
  platform::RegisterComponent<Game>("Game");
  platform::RegisterComponent<Movable>("Movable");
  platform::RegisterComponent<HeroRenderer>("HeroRenderer");
  platform::RegisterComponent<Guide>("Guide");
  platform::RegisterComponent<PieceIntroduction>("PieceIntroduction");
  platform::RegisterComponent<DemoDrop>("DemoDrop");
  platform::RegisterComponent<DemoShowcase>("DemoShowcase");
  platform::RegisterComponent<DailyReward>("DailyReward");
  platform::RegisterComponent<DailyQuest>("DailyQuest");
  platform::RegisterComponent<Achievement>("Achievement");
  platform::RegisterComponent<Library>("Library");
  platform::RegisterComponent<Leaderboard>("Leaderboard");
  platform::RegisterComponent<SetInfo>("SetInfo");
  platform::RegisterComponent<RewardFx>("RewardFx");
  platform::RegisterComponent<Motion>("Motion");
  WireProfileHooks();
  WirePanelHooks();
}

std::unique_ptr<platform::Engine> MakeGameEngine(platform::EngineOptions options) {
  RegisterGameTypes();
  if (options.screens.empty()) options.screens = ScreenDocuments();
  return std::make_unique<platform::Engine>(std::move(options));
}

void CreateServices() {
  auto& screens = platform::Engine::Current().Screens();
  screens.Persistent().AddRoot(platform::design::BuildTemplate("screens/parts/services.json"));
}

}  // namespace game
