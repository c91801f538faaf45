#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"

namespace game {

/// The screen's reward effects, on its overlay canvas: coins that fly from where they were won
/// to the balance, which holds its old value until the first coin lands and counts up as the
/// rest land; and the celebration of a skin just obtained (sparks, a pop, a hint rising over
/// it). Every gain of coins and every new skin shows through here; a screen without it only
/// counts its balance up.
class RewardFx : public platform::Component {
 public:
  /// The picture of one flying coin, and of one spark.
  platform::PictureRef coinPicture;
  platform::PictureRef sparkPicture;
  /// Where the coins fly to: the balance's coin icon.
  platform::ElementRef coinTarget;
  int coins = 8;
  float flySeconds = 0.55f;
  /// Seconds between two coins leaving.
  float stagger = 0.06f;

  /// Coins of a gain burst from `from` and fly to the balance (see the class).
  void FlyCoins(platform::Element* from);
  /// A burst of sparks around `at`, `at` pops, and `hint` (none when empty) rises above it and
  /// fades.
  void Celebrate(platform::Element* at, const std::string& hint);
  /// The coins in flight (the burst's own root), null when none fly.
  platform::Element* CoinBurst() const { return coinBurst_.Get(); }

  /// The effects of the active screen, null when it has none.
  static RewardFx* Find();
  /// Every balance of the screen keeps what it shows for at most `seconds`: coins just won
  /// will fly in a moment (a level's reward, once its panel is up).
  static void HoldBalances(float seconds);
  /// FlyCoins / Celebrate on the active screen's effects; nothing without them.
  static void CoinsFrom(platform::Element* from);
  static void CelebrateAt(platform::Element* at, const std::string& hint);

  static void Reflect(platform::TypeBuilder<RewardFx>& t);

 private:
  /// A root over every panel of the screen for short-lived effect elements.
  platform::Element* Layer(const std::string& name);

  platform::ElementRef coinBurst_;
};

}  // namespace game
