#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/design/reflect.h"
#include "platform/ui/label.h"

namespace game {

/// A label showing the coin balance. The profile's SetCoin updates every one of the screen,
/// hidden ones included; when the label first becomes active it shows the current balance.
class CoinDisplay : public platform::Component {
 public:
  /// The first label on or under this element; found by the component.
  platform::Ref<platform::Label> coinTxt;

  void Awake() override;
  void Start() override;
  /// Shows `amount` in decimal digits.
  void UpdateText(int32_t amount);

  static void Reflect(platform::TypeBuilder<CoinDisplay>& t);

 private:
  void FindLabel();
};

}  // namespace game
