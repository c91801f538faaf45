#pragma once

#include <array>
#include <string_view>

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace game {

/// A gentle endless motion of its element, so that a screen lives while the player looks at it:
/// a windmill's sails that turn, a flag or a tree that sways, a button that breathes, a cloud
/// that drifts across and back. It starts when the element first shows and stops with it.
class Motion : public platform::Component {
 public:
  enum class Kind : int32_t {
    /// A full turn every `seconds`, counter-clockwise for a positive `amount`, clockwise else.
    Spin = 0,
    /// Rotates `amount` degrees to either side and back, a swing every `seconds`.
    Sway = 1,
    /// Grows by `amount` (0.05: 5 %) and back, every `seconds`.
    Pulse = 2,
    /// Moves `amount` canvas units to the right and back, every `seconds` each way.
    Drift = 3,
  };
  Kind kind = Kind::Pulse;
  float amount = 0.05f;
  float seconds = 1.2f;
  /// Seconds before it starts, so that neighbours do not move in step.
  float delay = 0;

  void Start() override;

  static void Reflect(platform::TypeBuilder<Motion>& t);
};

}  // namespace game

namespace platform {
template <>
struct EnumNames<game::Motion::Kind> {
  static constexpr bool defined = true;
  static constexpr std::array<std::string_view, 4> names{"Spin", "Sway", "Pulse", "Drift"};
};
}  // namespace platform
