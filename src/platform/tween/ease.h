#pragma once

namespace platform {

/// An easing curve: maps linear progress 0..1 to eased progress (0 at 0 and 1 at 1; it may
/// leave 0..1 in between, as OutBack does).
using Ease = float (*)(float);

namespace ease {
float Linear(float t);
float InQuad(float t);
/// The default of every tween: fast start, gentle stop.
float OutQuad(float t);
float InOutQuad(float t);
float OutCubic(float t);
float InOutCubic(float t);
/// Overshoots the end by about 10% and settles back.
float OutBack(float t);
/// Bounces on the end value like a dropped ball.
float OutBounce(float t);
float InOutSine(float t);
}  // namespace ease

}  // namespace platform
