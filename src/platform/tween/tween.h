#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween_manager.h"

namespace platform {

class Camera;
class Element;
class Graphic;
class Image;
class Label;

/// A handle to a tween: a small value holding its id, safe to copy and keep after the tween
/// has ended (it then does nothing). Setters return the handle for chaining:
/// `tween::Move(e, target, 0.3f).SetEase(ease::OutBack).OnComplete([] { ... });`
class Tween {
 public:
  Tween() = default;
  explicit Tween(uint64_t id) : id_(id) {}

  Tween& SetEase(Ease ease);
  /// `count` single passes (-1: endless); a yoyo of 2 goes there and back.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  /// Seconds before the tween starts; its start value is read when the delay is over.
  Tween& SetDelay(float seconds);
  /// Runs once when the tween plays to its end (or is completed); never when its target goes.
  Tween& OnComplete(std::function<void()> action);

  /// Whether the tween is still running (or waiting for its delay).
  bool IsActive() const;
  /// Stops the tween where it stands. With `complete` it first jumps to its end value and
  /// runs its completion action.
  void Kill(bool complete = false);
  /// Jumps to the end value and runs the completion action.
  void Complete() { Kill(true); }

  uint64_t Id() const { return id_; }

 private:
  TweenState* State() const;
  uint64_t id_ = 0;
};

/// Tweens of the common properties. Each is bound to its target's handle and ends silently,
/// without its completion action, when the target is destroyed. The start value is read when
/// the tween starts (after its delay); a new tween on a target does not stop one already
/// running on it. A null target gives a handle that does nothing.
namespace tween {
/// World position (x, y and depth z).
Tween Move(Element* element, Vec3 worldTarget, float seconds);
/// World x only; y and z stay as they are on each step.
Tween MoveX(Element* element, float worldX, float seconds);
/// Position relative to the parent's pivot (`Element::LocalPosition`).
Tween LocalMove(Element* element, Vec3 localTarget, float seconds);
Tween Scale(Element* element, Vec3 target, float seconds);
/// The element's rectangle size (`Element::Size`).
Tween Size(Element* element, Vec2 target, float seconds);
/// Rotation to `degrees` (counter-clockwise), from the current rotation.
Tween Rotate(Element* element, float degrees, float seconds);
/// The graphic's colour alpha (an image's or a label's).
Tween Fade(Graphic* graphic, float alpha, float seconds);
Tween ColorTo(Graphic* graphic, Color target, float seconds);
/// The image's fill amount.
Tween Fill(Image* image, float target, float seconds);
/// The camera's orthographic size (half the visible height in world units).
Tween CameraSize(Camera* camera, float target, float seconds);
/// The camera's world position.
Tween CameraMove(Camera* camera, Vec3 target, float seconds);
/// Counts from `from` to `to` on the label, written as the language writes numbers ("1,234").
Tween Counter(Label* label, int from, int to, float seconds);
/// Any value: blends from `from` to `to` and hands each step's value to `apply`. Bound to
/// `element`: it ends silently with it.
Tween Value(Element* element, float from, float to, float seconds,
            std::function<void(float)> apply);
/// Kills, without completion, every tween on `element` or on a component of it; returns how
/// many there were.
int KillAll(Element* element);
}  // namespace tween

}  // namespace platform
