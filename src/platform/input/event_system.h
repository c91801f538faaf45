#pragma once

#include "platform/core/handles.h"
#include "platform/input/input.h"
#include "platform/input/pointer_event.h"

namespace platform {

class Engine;
class Element;

/// Turns raw pointer input into pointer events: a press goes to the front-most element hit
/// and bubbles up to the nearest element (itself or an ancestor) with a handler for it; a
/// move beyond the drag threshold begins a drag on the nearest drag handler; the release ends
/// it, or clicks when the pointer did not drag and is still over the pressed element.
class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}

  /// Pixels a press must travel before it counts as a drag.
  float dragThreshold = 10;

  void Process(const Input& input);
  /// The element a pointer event would hit at `screenPos`.
  Element* Hit(Vec2 screenPos) const;
  bool Dragging() const { return dragging_; }

 private:
  void Down(const PointerInput& e);
  void Move(const PointerInput& e);
  void Up(const PointerInput& e);
  /// Sends the event to every handler on the nearest element at or above `from` that has
  /// one; returns that element.
  Element* Bubble(Element* from, unsigned kind, PointerEventData& data);
  Element* FindHandler(Element* from, unsigned kind) const;

  Engine& engine_;
  bool pressed_ = false;
  bool dragging_ = false;
  int pointerId_ = 0;
  PointerEventData data_;
  ElementRef pressHandler_;
  ElementRef clickHandler_;
  ElementRef dragHandler_;
};

}  // namespace platform
