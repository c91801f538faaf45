#include "screens/screen_fade.h"

#include <memory>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/screen_manager.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

namespace game {

using namespace platform;

namespace {

// The fade darkening the old screen now, if any: one screen change at a time.
Ref<ScreenFade>& Darkening() {
  static Ref<ScreenFade> fade;
  return fade;
}

}  // namespace

ScreenFade* ScreenFade::Make(float alpha) {
  ScreenManager& screens = Engine::Current().Screens();
  auto owned = std::make_unique<Element>("ScreenFade");
  auto* canvas = owned->AddComponent<Canvas>();
  canvas->mode = CanvasMode::Overlay;
  canvas->sortOrder = SORT_ORDER;
  Element* black = owned->CreateChild("Cover");
  black->Rect().anchorMin = {0, 0};
  black->Rect().anchorMax = {1, 1};
  black->Rect().sizeDelta = {0, 0};
  auto* image = black->AddComponent<Image>();
  image->color = Color::Black();
  image->color.a = alpha;
  auto* fade = owned->AddComponent<ScreenFade>();
  fade->cover_ = image;
  Element* added = screens.Active() ? screens.Active()->AddRoot(std::move(owned))
                                    : screens.Persistent().AddRoot(std::move(owned));
  screens.KeepAlive(added);
  return fade;
}

void ScreenFade::Load(ScreenId screen) {
  // The new screen takes touches at once; the cover only hides its first frames.
  if (Image* image = cover_.Get()) {
    image->color.a = 1;
    image->raycastTarget = false;
  }
  frames_ = 0;
  GetEngine().Screens().Load(screen);
}

void ScreenFade::CoverAndLoad(ScreenId screen) { Make(1)->Load(screen); }

void ScreenFade::FadeAndLoad(ScreenId screen, float seconds) {
  if (Darkening()) return;
  ScreenFade* fade = Make(0);
  fade->frames_ = -1;
  Darkening() = fade;
  const Ref<ScreenFade> self(fade);
  // Taps on the old screen while it darkens would start what the player is leaving.
  fade->cover_->raycastTarget = true;
  tween::Fade(fade->cover_.Get(), 1, seconds).SetEase(ease::InOutSine).OnComplete([self, screen] {
    Darkening() = {};
    if (ScreenFade* f = self.Get()) f->Load(screen);
  });
}

void ScreenFade::Update() {
  if (frames_ < 0) return;
  // The first frame is the old screen's last one: the new screen is built after it. The fade
  // begins once the new screen has been drawn under the cover.
  if (++frames_ != 3) return;
  Element* self = GetElement();
  if (Image* image = cover_.Get()) {
    ElementRef doomed = self;
    tween::Fade(image, 0, FADE_OUT_SECONDS).SetEase(ease::InOutSine).OnComplete([doomed] {
      if (Element* e = doomed.Get()) e->Destroy();
    });
  } else {
    self->Destroy();
  }
}

}  // namespace game
