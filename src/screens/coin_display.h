#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/design/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/label.h"

namespace game {

/// A label showing the coin balance (CoinText: "12.34万" once it is large). The profile's
/// SetCoin updates every one of the screen, hidden ones included; when the label first becomes
/// active it shows the current balance. A gain counts up to the new balance; a spending shows
/// at once. While coins of a reward fly to it (RewardFx), it holds the old balance and counts
/// up as they land.
class CoinDisplay : public platform::Component {
 public:
  /// Seconds a gain takes to count up when no coins fly.
  static constexpr float COUNT_SECONDS = 0.5f;

  /// The first label on or under this element; found by the component.
  platform::Ref<platform::Label> coinTxt;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Shows `amount`: at once when it is less than what is shown, counting up when more (unless
  /// held).
  void UpdateText(int32_t amount);

  /// Keeps showing what is shown now, for at most `seconds`, whatever UpdateText says.
  void Hold(float seconds);
  /// Ends a hold: counts up to the latest balance over `seconds`.
  void Release(float seconds);
  /// The amount the label shows at this moment (during a count, the number on the way).
  int64_t Shown() const { return shown_; }

  static void Reflect(platform::TypeBuilder<CoinDisplay>& t);

 private:
  void FindLabel();
  void Write(int64_t value);
  void CountTo(int64_t value, float seconds);

  int64_t shown_ = 0;
  int64_t target_ = 0;
  bool written_ = false;
  /// Engine time a hold ends by itself; -1 when not held.
  int64_t heldUntilUs_ = -1;
  platform::Tween count_;
};

}  // namespace game
