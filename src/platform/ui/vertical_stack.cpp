/*
 * Lays out children in two passes: the first gathers those that take room and adds up their scaled
 * heights and gaps, the second places them upward from the bottom edge. The total must come first,
 * because the bottom edge follows from it and the pivot. Nothing is kept between calls, so a
 * repeated Layout picks up changed sizes and scales.
 */
#include "platform/ui/vertical_stack.h"

#include <vector>

#include "platform/core/element.h"
#include "platform/design/type_registry.h"

namespace platform {

void VerticalStack::Layout() {
  Element* self = GetElement();
  if (!self) return;
  std::vector<Element*> stacked;
  float total = 0;
  for (const auto& child : self->Children()) {
    if (!child->ActiveSelf() || child->Size().y <= 0) continue;
    if (!stacked.empty()) total += spacing;
    total += child->Size().y * child->Rect().scale.y;
    stacked.push_back(child.get());
  }
  const Vec2 size = self->Size();
  // Also runs with nothing stacked, which sets the height to 0.
  self->SetSize({size.x, total});
  const Vec2 pivot = self->Rect().pivot;
  // Positions are relative to this element's pivot; the stack starts at its bottom edge.
  const float bottom = -pivot.y * total;
  const float centreX = (0.5f - pivot.x) * size.x;
  float y = 0;
  for (size_t i = 0; i < stacked.size(); ++i) {
    Element* child = fromTop ? stacked[stacked.size() - 1 - i] : stacked[i];
    const Vec2 childSize = child->Size();
    const Vec2 childPivot = child->Rect().pivot;
    const Vec3 scale = child->Rect().scale;
    const float height = childSize.y * scale.y;
    // With a total of 300 and pivots of 0.5, bottom is -150 and a first child 100 tall lands at
    // -150 + 0 + 50 = -100.
    child->SetLocalPosition({centreX + (childPivot.x - 0.5f) * childSize.x * scale.x,
                             bottom + y + childPivot.y * height, child->Rect().z});
    y += height + spacing;
  }
}

void VerticalStack::Reflect(TypeBuilder<VerticalStack>& t) {
  t.Field("fromTop", &VerticalStack::fromTop).Field("spacing", &VerticalStack::spacing);
}

}  // namespace platform
