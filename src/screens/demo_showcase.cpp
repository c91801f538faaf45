/*
 * Plays a skeleton's animations one after another on a timer and keeps a separate count of button
 * clicks. Start collects the animation and skin names from the skeleton's data, Update raises a
 * step counter once per period, and Show turns that counter into the animation, skin and caption
 * to display.
 */
#include "screens/demo_showcase.h"

#include <fmt/format.h>

#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/text/texts.h"

namespace game {

using namespace platform;

void DemoShowcase::Start() {
  if (SkeletonGraphic* s = skeleton.Get(); s && s->Data()) {
    animations_ = s->Data()->AnimationNames();
    for (const auto& name : s->Data()->SkinNames())
      if (name != "default") skins_.push_back(name);
  }
  Show();
}

void DemoShowcase::Update() {
  elapsed_ += GetEngine().DeltaTime();
  if (elapsed_ < period) return;
  // Restarts from zero instead of subtracting the period, so one long frame advances a single
  // step.
  elapsed_ = 0;
  ++step_;
  Show();
}

void DemoShowcase::Show() {
  SkeletonGraphic* s = skeleton.Get();
  if (!s || animations_.empty()) return;
  // With 3 animations and 2 skins, step 4 plays animation 4 % 3 = 1 in skin (4 / 3) % 2 = 1.
  const std::string& animation = animations_[step_ % animations_.size()];
  // A new skin each time the animations come round again.
  const std::string skin =
      skins_.empty() ? "" : skins_[(step_ / animations_.size()) % skins_.size()];
  if (!skin.empty()) s->SetSkin(skin);
  s->SetAnimation(0, animation, true);
  if (caption) caption->SetText(fmt::format("{} · {}", skin, animation));
}

void DemoShowcase::Click() {
  ++clickCount_;
  if (clicks) clicks->SetText(TrCount("demo.clicks", clickCount_, clickCount_));
}

void DemoShowcase::Reflect(TypeBuilder<DemoShowcase>& t) {
  t.Field("skeleton", &DemoShowcase::skeleton)
      .Field("caption", &DemoShowcase::caption)
      .Field("clicks", &DemoShowcase::clicks)
      .Field("period", &DemoShowcase::period)
      .Method("Click", &DemoShowcase::Click);
}

}  // namespace game
