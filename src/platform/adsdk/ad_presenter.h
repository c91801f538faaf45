#pragma once

#include <functional>
#include <string>

namespace platform {

enum class AdFormat { Rewarded, Interstitial };

/// How a shown test ad ended.
enum class AdOutcome {
  Completed,    ///< its countdown ran out
  ClosedEarly,  ///< the player closed it first (or it was torn down)
};

/// A test ad to put on screen.
struct AdPresentation {
  AdFormat format = AdFormat::Rewarded;
  std::string placementId;
  int countdownMs = 0;
  /// Tells the SDK how the ad ended. Call it once, on the frame thread.
  std::function<void(AdOutcome)> finished;
};

/// Puts the simulated SDK's test ads on screen. The SDK calls it on the frame thread, through
/// the frame loop's queue, since only the frame thread may touch elements.
class AdPresenter {
 public:
  virtual ~AdPresenter() = default;
  virtual void Present(AdPresentation presentation) = 0;
};

}  // namespace platform
