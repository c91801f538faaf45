#include "screens/coin_display.h"

#include <cmath>
#include <string>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "profile/player.h"
#include "screens/coin_text.h"

namespace game {

void CoinDisplay::FindLabel() {
  coinTxt = GetElement()->GetComponentInChildren<platform::Label>(true);
}

void CoinDisplay::Awake() { FindLabel(); }

void CoinDisplay::Start() {
  // The balance as it is, not counted up from nothing.
  count_.Kill();
  target_ = Player::Instance().Coin();
  Write(target_);
}

void CoinDisplay::Update() {
  if (heldUntilUs_ >= 0 && GetEngine().TimeUs() >= heldUntilUs_) Release(COUNT_SECONDS);
}

void CoinDisplay::Write(int64_t value) {
  // A label on a panel that was never shown has not been created yet: look it up now.
  if (!coinTxt) FindLabel();
  shown_ = value;
  written_ = true;
  if (platform::Label* label = coinTxt.Get()) label->SetText(CoinText(value));
}

void CoinDisplay::CountTo(int64_t value, float seconds) {
  count_.Kill();
  platform::Label* label = coinTxt ? coinTxt.Get() : nullptr;
  if (!label || !written_ || value <= shown_ || seconds <= 0) {
    Write(value);
    return;
  }
  const double from = static_cast<double>(shown_);
  const double to = static_cast<double>(value);
  const platform::Ref<CoinDisplay> self(this);
  // The tween runs on the label's element: it ends with it, and with this component through
  // `self`.
  count_ = platform::tween::Value(label->GetElement(), 0, 1, seconds, [self, from, to](float k) {
    if (CoinDisplay* d = self.Get()) d->Write(std::llround(from + (to - from) * k));
  });
}

void CoinDisplay::UpdateText(int32_t amount) {
  target_ = amount;
  if (heldUntilUs_ >= 0) return;
  CountTo(amount, COUNT_SECONDS);
}

void CoinDisplay::Hold(float seconds) {
  count_.Kill();
  heldUntilUs_ = GetEngine().TimeUs() + static_cast<int64_t>(std::lround(seconds * 1e6));
}

void CoinDisplay::Release(float seconds) {
  heldUntilUs_ = -1;
  CountTo(target_, seconds);
}

void CoinDisplay::Reflect(platform::TypeBuilder<CoinDisplay>&) {}

}  // namespace game
