/*
 * Starts loading the home screen at once but holds its activation until an eased progress bar has
 * filled.
 */
#include "boot/boot_loader.h"

#include <fmt/format.h>
#include <algorithm>

#include "content/screen_id.h"
#include "platform/core/engine.h"

namespace game {

using namespace platform;

void BootLoader::Start() {
  load_ = GetEngine().Screens().LoadAsync(ScreenId::Home);
  load_->SetAllowActivation(false);
}

void BootLoader::Update() {
  if (!load_) return;
  // The bar follows the load (held at 90% until it may activate) but never jumps.
  const float target = load_->Progress() >= 0.9f ? 1.0f : load_->Progress();
  // With minimumSeconds 0.8 and a frame of 0.016 s the bar gains at most 0.02, so filling takes
  // about 50 frames. The 0.01 floor prevents division by zero.
  shown_ = std::min(target, shown_ + GetEngine().DeltaTime() / std::max(0.01f, minimumSeconds));
  if (bar) bar->fillAmount = shown_;
  if (percent) percent->text = fmt::format("{}%", static_cast<int>(shown_ * 100));
  if (shown_ >= 1.0f) load_->SetAllowActivation(true);
}

void BootLoader::Reflect(TypeBuilder<BootLoader>& t) {
  t.Field("bar", &BootLoader::bar)
      .Field("percent", &BootLoader::percent)
      .Field("minimumSeconds", &BootLoader::minimumSeconds);
}

}  // namespace game
