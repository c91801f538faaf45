#pragma once

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace game {

/// The first level's tutorial: a hand slides from a start mark to an end mark while an arrow
/// fills, until the hero is dropped; then a second stage whose button starts his move.
/// Shown in level 1 only.
class Guide : public platform::Component {
 public:
  platform::ElementRef guideGO;
  platform::ElementRef round1;
  platform::ElementRef round2;
  platform::Ref<platform::Image> arrow;
  platform::ElementRef hand;
  platform::ElementRef start;
  platform::ElementRef end;

  void Start() override;
  /// Closes the tutorial and starts the hero's move.
  void Continue();

  static void Reflect(platform::TypeBuilder<Guide>& t);

 private:
  platform::Task Sequence();
  /// Puts the marks and the arrow where this level's hero and first floor are on the screen:
  /// the hand goes from the hero to the floor, and the arrow arcs between them below the
  /// hero's number.
  void PointAtTheLevel();
  /// Puts the second stage's words and button under the hero's floor.
  void PlaceTheButton();
  platform::Tween fill_;
  platform::Tween slide_;
};

}  // namespace game
