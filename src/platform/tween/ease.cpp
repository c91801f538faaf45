/*
 * Computes easing curves in closed form, with no state, so a curve can be shared by any number of
 * tweens.
 */
#include "platform/tween/ease.h"

#include <cmath>

namespace platform::ease {

namespace {
constexpr float PI = 3.14159265358979f;
}

float Linear(float t) { return t; }

float InQuad(float t) { return t * t; }

float OutQuad(float t) { return t * (2 - t); }

float InOutQuad(float t) {
  if (t < 0.5f) return 2 * t * t;
  // From the halfway point the first half is mirrored; at t = 0.5, u is 1 and both branches give
  // 0.5, so there is no jump.
  const float u = -2 * t + 2;
  return 1 - u * u / 2;
}

float OutCubic(float t) {
  const float u = 1 - t;
  return 1 - u * u * u;
}

float InOutCubic(float t) {
  if (t < 0.5f) return 4 * t * t * t;
  const float u = -2 * t + 2;
  return 1 - u * u * u / 2;
}

float OutBack(float t) {
  constexpr float OVERSHOOT = 1.70158f;
  const float u = t - 1;
  return 1 + (OVERSHOOT + 1) * u * u * u + OVERSHOOT * u * u;
}

float OutBounce(float t) {
  // Four parabolic arcs, each lower than the one before, meeting 1 at their feet.
  constexpr float N = 7.5625f;
  constexpr float D = 2.75f;
  if (t < 1 / D) return N * t * t;
  if (t < 2 / D) {
    t -= 1.5f / D;
    return N * t * t + 0.75f;
  }
  if (t < 2.5f / D) {
    t -= 2.25f / D;
    return N * t * t + 0.9375f;
  }
  // The shift centres the last arc: at t = 1 it leaves 0.125 / D, which adds 0.015625 and lands on
  // 1.
  t -= 2.625f / D;
  return N * t * t + 0.984375f;
}

float InOutSine(float t) { return -(std::cos(PI * t) - 1) / 2; }

}  // namespace platform::ease
