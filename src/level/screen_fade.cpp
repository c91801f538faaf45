#include "level/screen_fade.h"

#include <memory>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/screen_manager.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas.h"

namespace game {

using namespace platform;

void ScreenFade::CoverAndLoad(ScreenId screen) {
  Engine& engine = Engine::Current();
  ScreenManager& screens = engine.Screens();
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
  // The new screen takes touches at once; the cover only hides its first frames.
  image->raycastTarget = false;
  auto* fade = owned->AddComponent<ScreenFade>();
  fade->cover_ = image;
  Element* added = screens.Active() ? screens.Active()->AddRoot(std::move(owned))
                                    : screens.Persistent().AddRoot(std::move(owned));
  screens.KeepAlive(added);
  screens.Load(screen);
}

void ScreenFade::Update() {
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
