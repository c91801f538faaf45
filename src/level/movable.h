#pragma once

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"

namespace game {

/// The draggable element that carries the hero: the player presses on him, drags him over
/// the enemy towers (the floor under the finger lights up) and drops him on a floor, which
/// starts his move; a drop anywhere else snaps him back.
class Movable : public platform::Component {
 public:
  platform::Vec2 spawnPos;
  platform::Vec3 offsetPos;
  bool isRaycastLocationValid = true;
  platform::ElementRef selected;

  void Start() override;
  unsigned PointerHandlers() const override {
    return platform::kPointerDown | platform::kBeginDrag | platform::kDrag | platform::kEndDrag;
  }
  void OnPointerDown(platform::PointerEventData& e) override;
  void OnBeginDrag(platform::PointerEventData& e) override;
  void OnDrag(platform::PointerEventData& e) override;
  void OnEndDrag(platform::PointerEventData& e) override;
  bool IsRaycastLocationValid(platform::Vec2) const override { return isRaycastLocationValid; }

  /// The floor of the current level at or above `hit`, or null.
  static platform::Element* FloorAt(platform::Element* hit);

  static void Reflect(platform::TypeBuilder<Movable>& t);
};

}  // namespace game
