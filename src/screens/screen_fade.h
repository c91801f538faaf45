#pragma once

#include "content/screen_id.h"
#include "platform/core/component.h"
#include "platform/ui/image.h"

namespace game {

/// A screen change through black: a cover outside the screens, over everything, that stays
/// while the new screen is built and then fades away over it. It removes itself once clear.
class ScreenFade : public platform::Component {
 public:
  /// How long the new screen takes to appear from black.
  static constexpr float FADE_OUT_SECONDS = 0.4f;
  /// How long FadeAndLoad darkens the old screen.
  static constexpr float FADE_IN_SECONDS = 0.35f;
  /// Sort order of its canvas: above the game's canvases, below a test ad's.
  static constexpr int SORT_ORDER = 9000;

  /// Covers the screen in black at once and loads `screen` beneath the cover (the old screen
  /// has already faded to black by other means).
  static void CoverAndLoad(ScreenId screen);
  /// Darkens the old screen to black over `seconds`, taking no touches meanwhile, then loads
  /// `screen` beneath the cover. A change already under way is not doubled.
  static void FadeAndLoad(ScreenId screen, float seconds = FADE_IN_SECONDS);

  void Update() override;

 private:
  static ScreenFade* Make(float alpha);
  void Load(ScreenId screen);

  platform::Ref<platform::Image> cover_;
  /// Frames since the new screen was asked for; -1 while the old one still darkens.
  int frames_ = 0;
};

}  // namespace game
