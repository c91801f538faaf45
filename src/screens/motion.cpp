/*
 * Turns the component's settings into one endless tween on its own element: Start picks it by
 * kind, applies the delay and then leaves it to run. Sway, Pulse and Drift take the element's pose
 * at that moment as their base.
 */
#include "screens/motion.h"

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace game {

using namespace platform;

void Motion::Start() {
  Element* e = GetElement();
  if (seconds <= 0) return;
  Tween t;
  switch (kind) {
    case Kind::Spin:
      e->Rect().rotation = 0;
      // Only the sign of `amount` matters here; its size does not change the turn.
      t = tween::Rotate(e, amount < 0 ? -360.0f : 360.0f, seconds)
              .SetEase(ease::Linear)
              .SetLoops(-1, LoopType::Restart);
      break;
    case Kind::Sway: {
      // From one side to the other: start at the first side, so the swing is symmetric.
      const float rest = e->Rect().rotation;
      e->Rect().rotation = rest - amount;
      // Half of `seconds` per direction: 2 s means 1 s across and 1 s back.
      t = tween::Rotate(e, rest + amount, seconds / 2)
              .SetEase(ease::InOutSine)
              .SetLoops(-1, LoopType::Yoyo);
      break;
    }
    case Kind::Pulse: {
      const Vec3 rest = e->Rect().scale;
      t = tween::Scale(e, {rest.x * (1 + amount), rest.y * (1 + amount), rest.z}, seconds / 2)
              .SetEase(ease::InOutSine)
              .SetLoops(-1, LoopType::Yoyo);
      break;
    }
    case Kind::Drift: {
      const Vec3 at = e->LocalPosition();
      t = tween::LocalMove(e, {at.x + amount, at.y, at.z}, seconds)
              .SetEase(ease::InOutSine)
              .SetLoops(-1, LoopType::Yoyo);
      break;
    }
  }
  // Sway has already put the element at its first side, so it waits out the delay there.
  if (delay > 0) t.SetDelay(delay);
}

void Motion::Reflect(TypeBuilder<Motion>& t) {
  t.Field("kind", &Motion::kind)
      .Field("amount", &Motion::amount)
      .Field("seconds", &Motion::seconds)
      .Field("delay", &Motion::delay);
}

}  // namespace game
