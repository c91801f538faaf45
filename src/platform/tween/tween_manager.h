#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/handles.h"
#include "platform/tween/ease.h"

namespace platform {

/// How a tween with several passes plays them: each from the start again, or back and forth.
enum class LoopType { Restart, Yoyo };

/// What a tween animates. Holds a handle to its target, never a pointer, and resolves it on
/// every call, so a target that has gone is noticed rather than written to.
class TweenTrack {
 public:
  virtual ~TweenTrack() = default;
  /// Reads the start value; false when the target has gone.
  virtual bool Begin() = 0;
  /// Writes the value at eased progress `k`: exactly the start value at 0 and the end value
  /// at 1, a blend (or, for overshooting eases, beyond) in between. False when the target
  /// has gone.
  virtual bool Apply(float k) = 0;
};

/// One running tween as the manager keeps it. Reached through `Tween` handles.
struct TweenState {
  uint64_t id = 0;
  /// The element the target is or sits on: the tween ends silently once it goes.
  ElementRef element;
  std::unique_ptr<TweenTrack> track;
  int64_t durationUs = 0;
  int64_t delayUs = 0;
  Ease ease = ease::OutQuad;
  int loops = 1;  ///< single passes; -1 endless
  LoopType loopType = LoopType::Restart;
  std::function<void()> onComplete;

  int64_t waitedUs = 0;   ///< of the delay
  int64_t elapsedUs = 0;  ///< since the start value was taken
  bool started = false;
  bool done = false;               ///< finished or killed; dropped after the pass
  bool completionPending = false;  ///< finished in this pass; its action runs after the step
};

/// Steps every tween once a frame, in the tween phase. Tweens made while it steps (by a
/// completion action) start stepping the next frame; completion actions run after all tweens
/// have stepped and may make or kill tweens; finished tweens are dropped. Frame thread only.
class TweenManager {
 public:
  TweenManager() = default;
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  /// Takes a new tween of `track` on `element` lasting `durationUs`; returns its id.
  uint64_t Add(ElementRef element, std::unique_ptr<TweenTrack> track, int64_t durationUs);
  /// The live tween with `id`, null once it finished or was killed.
  TweenState* Find(uint64_t id);
  /// Stops a tween where it stands; with `complete`, first jumps to its end value and runs
  /// its completion action (unless its target has gone).
  void Kill(uint64_t id, bool complete);
  /// Kills, without completion, every tween on `element` or on a component of it; returns how
  /// many.
  int KillAll(ObjectId element);

  void Update(float dt);
  /// Tweens still running (those waiting for their delay included).
  size_t Count() const;

 private:
  /// The tween with `id` while the manager still holds it, finished ones included.
  TweenState* FindAny(uint64_t id);
  /// Advances one tween; false when it ended silently (its target went).
  bool Step(TweenState& t, int64_t dtUs);
  /// Writes the value a tween has when it has played all its passes.
  bool ApplyEnd(TweenState& t);
  void RunCompletion(TweenState& t);

  std::vector<std::unique_ptr<TweenState>> tweens_;  // in id order
  std::vector<std::unique_ptr<TweenState>> added_;   // made during Update, stepped next frame
  bool updating_ = false;
};

}  // namespace platform
