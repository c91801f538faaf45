/*
 * Replays the frame's raw pointer events in order and turns them into handler calls on components.
 * A press hit-tests the screen and fixes which elements will get the release, the click and the
 * drag; Move and Up reuse those choices instead of searching again from whatever is under the
 * pointer by then. One PointerEventData is kept from press to release and updated before handlers
 * run. A move or release without a press, or with another pointer id, is dropped.
 */
#include "platform/input/event_system.h"

#include <exception>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"

namespace platform {

namespace {
// A std::exception from a handler is logged and ends here, so the remaining handlers still run and
// Up still reaches the reset of its press state.
void Dispatch(Component& c, unsigned kind, PointerEventData& data) {
  try {
    switch (kind) {
      case kPointerDown:
        c.OnPointerDown(data);
        break;
      case kPointerUp:
        c.OnPointerUp(data);
        break;
      case kPointerClick:
        c.OnPointerClick(data);
        break;
      case kBeginDrag:
        c.OnBeginDrag(data);
        break;
      case kDrag:
        c.OnDrag(data);
        break;
      case kEndDrag:
        c.OnEndDrag(data);
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    log::Error(std::string("Unhandled error in a pointer handler: ") + e.what());
  }
}
}  // namespace

Element* EventSystem::Hit(Vec2 screenPos) const { return engine_.GetRenderer().Raycast(screenPos); }

// Climbs from `from` towards the root and stops at the first element with an active component that
// shares at least one bit with `kind`. A null `from` gives null, so a press that hits nothing
// leaves no handlers to call later.
Element* EventSystem::FindHandler(Element* from, unsigned kind) const {
  for (Element* e = from; e; e = e->Parent()) {
    for (const auto& c : e->Components())
      if ((c->PointerHandlers() & kind) && c->IsActiveAndEnabled()) return e;
  }
  return nullptr;
}

Element* EventSystem::Bubble(Element* from, unsigned kind, PointerEventData& data) {
  Element* target = FindHandler(from, kind);
  if (!target) return nullptr;
  // A handler may destroy the element; the loop tests this reference before touching `target`
  // again, and the caller then gets null.
  const ElementRef ref = target;
  const size_t n = target->Components().size();
  for (size_t i = 0; i < n && ref; ++i) {
    Component* c = target->Components()[i].get();
    if ((c->PointerHandlers() & kind) && c->IsActiveAndEnabled()) Dispatch(*c, kind, data);
  }
  return ref.Get();
}

void EventSystem::Process(const Input& input) {
  for (const auto& e : input.PointerEvents()) {
    switch (e.kind) {
      case PointerInput::Down:
        Down(e);
        break;
      case PointerInput::Move:
        Move(e);
        break;
      case PointerInput::Up:
        Up(e);
        break;
    }
  }
}

void EventSystem::Down(const PointerInput& e) {
  if (pressed_) return;  // one pointer at a time: the first finger or the mouse
  pressed_ = true;
  dragging_ = false;
  pointerId_ = e.pointerId;
  data_ = {};
  data_.pointerId = e.pointerId;
  data_.position = data_.pressPosition = e.position;
  Element* hit = Hit(e.position);
  data_.currentHit = hit;
  data_.pressTarget = hit;
  pressHandler_ = Bubble(hit, kPointerDown, data_);
  clickHandler_ = FindHandler(hit, kPointerClick);
  // Any one of the three bits is enough. If this element handles only kDrag, Bubble sends
  // kBeginDrag and kEndDrag to the nearest ancestor that handles them.
  dragHandler_ = FindHandler(hit, kBeginDrag | kDrag | kEndDrag);
}

void EventSystem::Move(const PointerInput& e) {
  if (!pressed_ || e.pointerId != pointerId_) return;
  // Taken before position is overwritten, so it is the step since the previous event, not since
  // the press: x going 100, 104, 109 gives 4, then 5.
  data_.delta = e.position - data_.position;
  data_.position = e.position;
  data_.currentHit = Hit(e.position);
  // Measured from the press position, so a slow drag made of tiny steps still counts. With the
  // default of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and starts a drag.
  // The flag is set even without a drag handler, which rules out a click on release.
  if (!dragging_ && (e.position - data_.pressPosition).Length() >= dragThreshold) {
    dragging_ = true;
    data_.dragging = true;
    if (Element* d = dragHandler_.Get()) Bubble(d, kBeginDrag, data_);
    // The drag handler may have changed what takes hits (a dragged piece lets hits through).
    data_.currentHit = Hit(e.position);
  }
  if (dragging_)
    if (Element* d = dragHandler_.Get()) Bubble(d, kDrag, data_);
}

void EventSystem::Up(const PointerInput& e) {
  if (!pressed_ || e.pointerId != pointerId_) return;
  data_.delta = e.position - data_.position;
  data_.position = e.position;
  data_.currentHit = Hit(e.position);
  // The search starts at the element that took the press, so with no press handler nobody is told
  // of the release.
  if (Element* p = pressHandler_.Get()) Bubble(p, kPointerUp, data_);
  if (dragging_) {
    if (Element* d = dragHandler_.Get()) Bubble(d, kEndDrag, data_);
  } else if (Element* c = clickHandler_.Get()) {
    // A click needs the release over the pressed element (or one of its children).
    Element* now = data_.currentHit.Get();
    // `c` is the element handling the click, not the one first hit: pressing one child of it and
    // releasing over another still clicks.
    if (now && now->IsDescendantOf(c)) Bubble(c, kPointerClick, data_);
  }
  pressed_ = false;
  dragging_ = false;
  pressHandler_ = clickHandler_ = dragHandler_ = nullptr;
}

}  // namespace platform
