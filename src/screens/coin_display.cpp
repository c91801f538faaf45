#include "screens/coin_display.h"

#include <string>

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "profile/player.h"

namespace game {

void CoinDisplay::FindLabel() {
  coinTxt = GetElement()->GetComponentInChildren<platform::Label>(true);
}

void CoinDisplay::Awake() { FindLabel(); }

void CoinDisplay::Start() { UpdateText(Player::Instance().Coin()); }

void CoinDisplay::UpdateText(int32_t amount) {
  // A label on a panel that was never shown has not been created yet: look it up now.
  if (!coinTxt) FindLabel();
  if (platform::Label* label = coinTxt.Get()) label->SetText(std::to_string(amount));
}

void CoinDisplay::Reflect(platform::TypeBuilder<CoinDisplay>&) {}

}  // namespace game
