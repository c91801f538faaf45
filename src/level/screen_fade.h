#pragma once

#include "content/screen_id.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"

namespace game {

/// The second half of a screen change: a black cover, put over everything as the old screen
/// has faded to black, that stays while the new screen is built and then fades away over it.
/// It lives outside the screens and removes itself once clear.
class ScreenFade : public platform::Component {
 public:
  /// How long the new screen takes to appear from black.
  static constexpr float FADE_OUT_SECONDS = 0.4f;
  /// Sort order of its canvas: above the game's canvases, below a test ad's.
  static constexpr int SORT_ORDER = 9000;

  /// Covers the screen in black and loads `screen` beneath the cover.
  static void CoverAndLoad(ScreenId screen);

  void Update() override;

 private:
  platform::Ref<platform::Image> cover_;
  int frames_ = 0;
};

}  // namespace game
