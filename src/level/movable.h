#pragma once

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"
#include "platform/tween/tween.h"

namespace game {

/// The draggable element that carries the hero: the player presses on him, drags him over
/// the enemy towers (the floor under the finger lights up) and drops him on a floor, which
/// starts his move; a drop anywhere else slides him back.
///
/// The element itself follows the rules of the drag (where it is, which floor takes it); its
/// child "Player", the hero's picture and number, only shows the drag: lifted above the
/// finger and a little larger while dragged, easing back onto the element after a drop.
class Movable : public platform::Component {
 public:
  platform::Vec2 spawnPos;
  platform::Vec3 offsetPos;
  bool isRaycastLocationValid = true;
  platform::ElementRef selected;
  /// How much larger the hero shows while he is dragged.
  float liftScale = 1.12f;
  /// How far above the finger his feet are while he is dragged, in the level's units.
  float liftHeight = 40;
  /// Seconds of the slide back after a refused drop, and of the settling after an accepted one.
  float snapBackSeconds = 0.2f;
  float settleSeconds = 0.18f;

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
  /// Whether the hero may follow the finger now: not while a move is under way, its wait
  /// before the fights included.
  static bool CanMove();

  static void Reflect(platform::TypeBuilder<Movable>& t);

 private:
  /// The hero's picture and number (the child "Player"), or null.
  platform::Element* Visual() const;
  /// Lifts the picture so that the hero's feet are just above the screen point `finger`.
  void Lift(platform::Vec2 finger);
  /// Eases the picture from where it shows now back onto the element.
  void Settle(float seconds, platform::Ease ease);

  platform::Vec3 restPosition_;
  platform::Vec3 restScale_{1, 1, 1};
  bool hasRest_ = false;
  /// The element followed the finger during this drag.
  bool moved_ = false;
  platform::Tween move_;
  platform::Tween scale_;
};

}  // namespace game
