#pragma once

#include <cstdint>
#include <vector>

#include "content/skin.h"
#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"

namespace game {

/// The skin shop: one card per skin of the configuration with an animated preview wearing
/// it. Tapping the preview of an owned skin wears it; the others are bought with coins,
/// unlocked with a rewarded video, or earned by achievements (the card only says so). The
/// "Noti" of the button that opens the shop shows while a coin skin can be bought. A skin just
/// obtained is celebrated on its card, and an owned skin not worn says to tap it ("WearHint").
class SkinSelect : public platform::Component {
 public:
  /// The home screen's button that opens the shop; holds a "Noti".
  platform::ElementRef skinBtn;
  /// One card per entry of Config::skins, in the same order.
  std::vector<platform::ElementRef> presets;
  /// The ad buttons' waiting marks, collected by Refresh.
  std::vector<platform::ElementRef> fetch;

  /// Redraws every card, sets the click actions and the shop's mark.
  void Refresh();
  /// Keeps the ad buttons' waiting marks shown exactly while no rewarded video is ready.
  void Update() override;
  /// Pays for a coin skin the balance covers and adds it to the owned skins (not worn).
  void BuySkin(const Skin& s);
  /// Shows a rewarded video for an ad skin; the reward adds the skin.
  void WatchAdsForSkin(const Skin& s);

  /// The key of what rises over the card of a skin just obtained (the card then says how to
  /// wear it).
  static constexpr const char* NEW_SKIN = "skins.new";

  static void Reflect(platform::TypeBuilder<SkinSelect>& t);

 private:
  void ShowPreview(platform::Element* hero, const Skin& skin);
  /// The sparks and the hint over the card of a skin just obtained.
  void Celebrate(int32_t skinId);
};

}  // namespace game
