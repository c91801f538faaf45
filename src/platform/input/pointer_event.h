#pragma once

#include "platform/core/handles.h"
#include "platform/core/math.h"

namespace platform {

/// What a pointer handler is told. Positions are screen pixels, y up from the bottom-left of
/// the game's viewport.
struct PointerEventData {
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  Vec2 delta;
  /// The element under the pointer now (front-most hit), null when none.
  ElementRef currentHit;
  /// The element the press landed on.
  ElementRef pressTarget;
  bool dragging = false;
};

/// Bits naming the pointer events a component handles.
enum PointerHandler : unsigned {
  kPointerDown = 1u << 0,
  kPointerUp = 1u << 1,
  kPointerClick = 1u << 2,
  kBeginDrag = 1u << 3,
  kDrag = 1u << 4,
  kEndDrag = 1u << 5,
};

}  // namespace platform
