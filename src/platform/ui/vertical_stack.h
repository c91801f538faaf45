#pragma once

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace platform {

/// Stacks its element's children on top of each other by sibling index, centred
/// horizontally, and makes the element exactly as tall as the stack: a tower of floors whose
/// height follows its floors. Children that are inactive or have no height (a 0 x 0 effect
/// anchor, a floor shrunk away) take no room and are left where they are. A child's height
/// counts with its scale, so a floor that scales up from 0 pushes the ones after it along.
class VerticalStack : public Component {
 public:
  /// false: the first child at the bottom, each next one above it, so a child added last
  /// grows the stack upward. true: the first child at the top and the last at the bottom.
  bool fromTop = false;
  /// Room between two stacked children.
  float spacing = 0;

  /// Positions the children and sizes the element now.
  void Layout();

  void Awake() override { Layout(); }
  void Update() override { Layout(); }

  static void Reflect(TypeBuilder<VerticalStack>& t);
};

}  // namespace platform
