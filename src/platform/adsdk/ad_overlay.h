#pragma once

#include <cstdint>

#include "platform/adsdk/ad_presenter.h"
#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/assets.h"

namespace platform {

class Label;

/// Runs a test ad's countdown from the engine clock and ends the ad: completed when the
/// countdown runs out, closed early when `Close` is called first or when the overlay goes
/// away by any other means. Removes its overlay once the ad ended.
class AdCountdown : public Component {
 public:
  /// Starts the countdown now; `label` shows the seconds left.
  void Begin(AdPresentation presentation, Ref<Label> label);
  /// The player closed the ad before its countdown ran out.
  void Close();
  /// Whole seconds left, rounded up.
  int SecondsLeft() const;

  void Update() override;
  void OnDestroy() override;

 private:
  void ShowSecondsLeft();
  void End(AdOutcome outcome);

  AdPresentation presentation_;
  Ref<Label> label_;
  int64_t endUs_ = 0;
  bool ended_ = false;
};

/// Shows the simulated SDK's test ads on screen: an overlay canvas above everything with a
/// dark backdrop that swallows touches, the title "测试广告", the seconds left and a close
/// button "关闭". The overlay survives screen loads, so an ad stays up while the game changes
/// screens beneath it. Frame thread only.
class AdOverlay : public AdPresenter {
 public:
  /// Name of the overlay's root element.
  static constexpr const char* ROOT_NAME = "AdOverlay";
  /// Sort order of the overlay canvas: above every canvas of the game.
  static constexpr int SORT_ORDER = 10000;

  /// The close button's picture; a plain grey box when empty.
  PictureRef closePicture;

  void Present(AdPresentation presentation) override;
  /// The overlay on screen, or null.
  ElementRef Current() const { return current_; }

 private:
  ElementRef current_;
};

}  // namespace platform
