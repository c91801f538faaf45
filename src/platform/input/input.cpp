/*
 * Double-buffers input: what the backend pushes collects in the queued containers, and BeginFrame
 * swaps it into the ones the game reads, so an event is visible for one frame. Replaying those
 * events then updates the pointer position, the held flag and the single tracked touch.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

void Input::BeginFrame(Vec2 screenSize) {
  screenSize_ = screenSize;
  events_.swap(queued_);
  queued_.clear();
  keys_.swap(queuedKeys_);
  queuedKeys_.clear();
  text_.swap(queuedText_);
  queuedText_.clear();

  // The first touch: began on a press, moved or stationary while held, ended on release.
  if (touch_ && (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled))
    touch_.reset();
  // Assumed until an event below says otherwise. An ended touch was dropped just above, so the
  // game sees Ended for one frame.
  if (touch_) touch_->phase = TouchPhase::Stationary;
  for (const auto& e : events_) {
    pointer_ = e.position;
    switch (e.kind) {
      case PointerInput::Down:
        held_ = true;
        touch_ = Touch{e.pointerId, e.position, TouchPhase::Began};
        break;
      case PointerInput::Move:
        if (touch_ && touch_->id == e.pointerId) {
          touch_->position = e.position;
          // A press and a move in the same frame stay Began, so the press is not missed.
          if (touch_->phase != TouchPhase::Began) touch_->phase = TouchPhase::Moved;
        }
        break;
      case PointerInput::Up:
        held_ = false;
        if (touch_ && touch_->id == e.pointerId) {
          touch_->position = e.position;
          touch_->phase = TouchPhase::Ended;
        }
        break;
    }
  }
}

bool Input::KeyDown(int key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

}  // namespace platform
