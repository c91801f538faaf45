#pragma once

namespace platform {

/// The one order in which a frame runs. Every engine system hangs off one of these phases;
/// nothing runs outside them.
///
///  1. MainThreadQueue  work handed over from other threads (the ad SDK, loaders)
///  2. Input            backend events → pointer events on the hit element and its ancestors
///  3. Update           `Start` of components that have not started, then `Update` of all
///  4. Tasks            HTTP replies, then timed waits that are due, next-frame waits, predicates
///  5. Tweens           every running tween steps; finished ones run their completion actions
///  6. Skeleton         skeletal animation advances and poses
///  7. Particles        particle emitters advance
///  8. EndOfFrame       tasks waiting for the end of the frame
///  9. ScreenChange     a pending screen load replaces the active screen
/// 10. Destroy          elements and components destroyed during the frame go
/// 11. Render           the draw list is built (and hit-test data kept for the next input);
///                      not while the backend is not shown (a hidden or minimised window)
enum class FramePhase {
  MainThreadQueue,
  Input,
  Update,
  Tasks,
  Tweens,
  Skeleton,
  Particles,
  EndOfFrame,
  ScreenChange,
  Destroy,
  Render,
};

}  // namespace platform
