#pragma once

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace platform {

/// Drags `content` inside the rectangle of its element (the viewport), along the axes
/// allowed. The content follows the pointer one to one and stops at the edges: content larger
/// than the viewport always covers it, smaller content stays inside it.
class ScrollView : public Component {
 public:
  ElementRef content;
  bool horizontal = true;
  bool vertical = true;

  /// Where the content is scrolled to, per axis 0..1: x 0 shows its left edge and 1 its
  /// right; y 0 shows its bottom and 1 its top. 0 on an axis where it fits the viewport.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);

  unsigned PointerHandlers() const override { return kBeginDrag | kDrag | kEndDrag; }
  void OnDrag(PointerEventData& e) override;
  /// Shows only the content's items that lie wholly inside the viewport: the engine draws no
  /// masks, so an item half out would spill over what surrounds the list.
  void Update() override;

  static void Reflect(TypeBuilder<ScrollView>& t);

 private:
  /// The content's rectangle in the viewport's own space; false without content.
  bool ContentBounds(Rect& out) const;
  /// Moves the content by `delta` in the viewport's own space.
  void MoveContent(Vec2 delta);
  void Clamp();
};

}  // namespace platform
