#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/adsdk/ad_presenter.h"

namespace platform {

class Engine;

/// Plays test ads without showing anything, for headless runs and tests: an ad completes once
/// its countdown of game time has passed, or closes early when a test scripted it. Frame
/// thread only; it must not outlive its engine.
class AutoPresenter : public AdPresenter {
 public:
  explicit AutoPresenter(Engine& engine);
  ~AutoPresenter() override;
  AutoPresenter(const AutoPresenter&) = delete;
  AutoPresenter& operator=(const AutoPresenter&) = delete;

  void Present(AdPresentation presentation) override;
  /// The next ad is closed `ms` of game time after it appeared (if its countdown has not run
  /// out by then).
  void CloseNextAfterMs(int ms) { closeNextAfterMs_ = ms; }

  /// Ads presented so far.
  int Presented() const { return presented_; }
  /// Ads on "screen" now.
  int Showing() const { return static_cast<int>(showing_.size()); }
  /// The formats and countdowns of the ads presented, oldest first.
  const std::vector<AdPresentation>& History() const { return history_; }

 private:
  struct Shown {
    AdPresentation presentation;
    int64_t startUs = 0;
    std::optional<int> closeAfterMs;
  };
  void Step();

  Engine& engine_;
  uint64_t engineSerial_;
  int hook_;
  std::vector<Shown> showing_;
  std::vector<AdPresentation> history_;
  std::optional<int> closeNextAfterMs_;
  int presented_ = 0;
};

}  // namespace platform
