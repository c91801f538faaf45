#pragma once

#include "platform/core/math.h"

namespace platform {

/// Where the game's viewport sits in a window: the largest rectangle of the reference aspect
/// that fits, centred, with black bars on the remaining sides. Pure arithmetic, so the
/// mapping of pointer positions can be checked without a window.
struct Letterbox {
  /// The viewport in window pixels: x, y of its top-left corner (y down, as the window
  /// system counts), width and height.
  Rect viewport;

  /// Fits `reference` (e.g. 1080×1920) into a window of `window` pixels.
  static Letterbox Fit(Vec2 window, Vec2 reference = {1080, 1920});

  /// A window position (pixels, y down from the window's top-left) in viewport pixels
  /// (y up from the viewport's bottom-left), clamped to the viewport's edges.
  Vec2 WindowToViewport(Vec2 window) const;
};

}  // namespace platform
