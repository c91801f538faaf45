/*
 * Computes the centred viewport and maps pointer positions into it, flipping y on the way.
 */
#include "platform/backend/sdl/letterbox.h"

#include <algorithm>
#include <cmath>

namespace platform {

Letterbox Letterbox::Fit(Vec2 window, Vec2 reference) {
  Letterbox box;
  if (window.x <= 0 || window.y <= 0 || reference.x <= 0 || reference.y <= 0) return box;
  // The tighter axis decides: a 1920×1080 window with the default reference gives 0.5625, so a
  // 608×1080 viewport at x 656.
  const float scale = std::min(window.x / reference.x, window.y / reference.y);
  // Whole pixels, so the viewport and the bars meet on a pixel edge.
  const float w = std::max(1.0f, std::round(reference.x * scale));
  const float h = std::max(1.0f, std::round(reference.y * scale));
  box.viewport = {std::floor((window.x - w) / 2), std::floor((window.y - h) / 2), w, h};
  return box;
}

Vec2 Letterbox::WindowToViewport(Vec2 window) const {
  const float x = std::clamp(window.x - viewport.x, 0.0f, viewport.w);
  // The viewport's top edge maps to its full height; points in the bars land on the nearest edge.
  const float y = std::clamp(viewport.h - (window.y - viewport.y), 0.0f, viewport.h);
  return {x, y};
}

}  // namespace platform
