/*
 * Connects the game's component types, services and screen documents to the engine. Type
 * registration has to come before CreateServices, because the services are built from a design
 * document that can name those types. ScreenDocuments hands out a fixed table and touches no other
 * state.
 */
#include "screens/game_types.h"

#include "ads/ads.h"
#include "boot/boot_loader.h"
#include "level/game.h"
#include "level/guide.h"
#include "level/hero_renderer.h"
#include "level/movable.h"
#include "platform/core/engine.h"
#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/audio_helper.h"
#include "screens/coin_display.h"
#include "screens/demo_drop.h"
#include "screens/demo_showcase.h"
#include "screens/home.h"
#include "screens/setting.h"

namespace game {

void RegisterGameTypes() {
  // The string beside each type is the name it is registered under, so renaming one here means
  // changing the designs that use it.
  platform::design::RegisterEngineTypes();
  platform::RegisterComponent<AudioHelper>("AudioHelper");
  platform::RegisterComponent<Setting>("Setting");
  platform::RegisterComponent<CoinDisplay>("CoinDisplay");
  platform::RegisterComponent<Ads>("Ads");
  platform::RegisterComponent<BootLoader>("BootLoader");
  platform::RegisterComponent<Home>("Home");
  platform::RegisterComponent<Game>("Game");
  platform::RegisterComponent<Movable>("Movable");
  platform::RegisterComponent<HeroRenderer>("HeroRenderer");
  platform::RegisterComponent<Guide>("Guide");
  platform::RegisterComponent<DemoDrop>("DemoDrop");
  platform::RegisterComponent<DemoShowcase>("DemoShowcase");

  // A new skin shows at once on every hero of the screen.
  Player::OnCurSkinChanged.Set("HeroRenderer", [](int32_t skinId) {
    // The heroes are looked up when the skin changes, not at registration, so those created later
    // are reached too.
    for (HeroRenderer* r : UtilHelper::FindObjectsOfTypeAll<HeroRenderer>())
      r->UpdateRenderer(skinId);
  });
}

void CreateServices() {
  auto& screens = platform::Engine::Current().Screens();
  screens.Persistent().AddRoot(platform::design::BuildTemplate("screens/parts/services.json"));
}

// The position in the table is the screen number: boot is 0 and demo is 3, with count set to 4.
// The array is static, so the returned pointer stays valid.
const char* const* ScreenDocuments(int& count) {
  static const char* const kScreens[] = {"screens/boot.json", "screens/home.json",
                                         "screens/level.json", "screens/demo.json"};
  count = static_cast<int>(std::size(kScreens));
  return kScreens;
}

}  // namespace game
