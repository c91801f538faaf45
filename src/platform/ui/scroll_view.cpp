/*
 * Moves a content element under a viewport and hides the items that do not fit in it. Dragging,
 * clamping and setting a position each work out a shift in the viewport's own space and hand it to
 * MoveContent, which converts it and alone writes the anchored position. The edges are measured
 * afresh from the world matrices on each call, so no bounds are cached that could go stale.
 * Without content, nothing is moved or hidden.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"

namespace platform {

namespace {

/// The element's own space to screen pixels: overlay canvases are in pixels already, the
/// rest is seen through the main camera.
Affine2 ToScreen(const Element& e) {
  // Only the topmost ancestor is asked for a Canvas; one lower in the tree has no effect here.
  const Element* root = &e;
  while (root->Parent()) root = root->Parent();
  const Affine2 world = e.WorldMatrix();
  auto* canvas = root->GetComponent<Canvas>();
  if (canvas && canvas->mode == CanvasMode::Overlay) return world;
  Camera* camera = Camera::Main();
  return camera ? camera->WorldToScreenMatrix() * world : world;
}

/// How far to shift a span [lo, hi] along one axis to respect the viewport [viewLo, viewHi].
float Correction(float lo, float hi, float viewLo, float viewHi) {
  // For a viewport 0..100, content 10..210 leaves a gap at the low edge and gets -10, while
  // -150..50 gets +50.
  if (hi - lo > viewHi - viewLo) {  // larger: no gap at either edge
    if (lo > viewLo) return viewLo - lo;
    if (hi < viewHi) return viewHi - hi;
  } else {  // smaller: stays inside
    // A span exactly as long as the viewport comes here too and ends up aligned with it.
    if (lo < viewLo) return viewLo - lo;
    if (hi > viewHi) return viewHi - hi;
  }
  return 0;
}

}  // namespace

bool ScrollView::ContentBounds(Rect& out) const {
  const Element* c = content.Get();
  if (!c) return false;
  const Affine2 toView = GetElement()->WorldMatrix().Inverse() * c->WorldMatrix();
  const Rect r = c->LocalRect();
  const Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
  // Starts from a real corner, since starting from zero would stretch the box to the origin. All
  // four corners are needed because a rotated content has its extremes at any of them.
  Vec2 lo = toView.Apply(corners[0]), hi = lo;
  for (const Vec2& p : corners) {
    const Vec2 q = toView.Apply(p);
    lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
    hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
  }
  out = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

void ScrollView::MoveContent(Vec2 delta) {
  Element* c = content.Get();
  if (!c || (delta.x == 0 && delta.y == 0)) return;
  // The anchored position is in the content's parent's units.
  Vec2 d = GetElement()->WorldMatrix().ApplyVector(delta);
  if (Element* parent = c->Parent()) d = parent->WorldMatrix().Inverse().ApplyVector(d);
  c->Rect().anchoredPosition = c->Rect().anchoredPosition + d;
}

void ScrollView::Clamp() {
  Rect b;
  if (!ContentBounds(b)) return;
  const Rect v = GetElement()->LocalRect();
  Vec2 shift;
  if (horizontal) shift.x = Correction(b.x, b.x + b.w, v.x, v.x + v.w);
  if (vertical) shift.y = Correction(b.y, b.y + b.h, v.y, v.y + v.h);
  MoveContent(shift);
}

void ScrollView::OnDrag(PointerEventData& e) {
  if (!content) return;
  // Screen pixels to the viewport's units: divides by the canvas scale.
  Vec2 d = ToScreen(*GetElement()).Inverse().ApplyVector(e.delta);
  if (!horizontal) d.x = 0;
  if (!vertical) d.y = 0;
  MoveContent(d);
  // Has to follow the move: Clamp measures where the content landed and pulls back the overshoot.
  Clamp();
}

void ScrollView::Update() {
  Element* c = content.Get();
  if (!c) return;
  const Rect v = GetElement()->LocalRect();
  const Affine2 toView = GetElement()->WorldMatrix().Inverse();
  constexpr float kSlack = 0.5f;  // rounding of positions must not hide an item that fits
  // Hidden items are measured as well, which is what brings them back when they scroll into view.
  // It also means that an item switched off elsewhere is switched on again while it lies inside.
  for (const auto& item : c->Children()) {
    const Affine2 m = toView * item->WorldMatrix();
    const Rect r = item->LocalRect();
    // Two opposite corners are enough for an item not rotated against the viewport; the min and
    // max below handle a mirrored one.
    const Vec2 lo = m.Apply({r.x, r.y}), hi = m.Apply({r.x + r.w, r.y + r.h});
    const bool inside =
        std::min(lo.x, hi.x) >= v.x - kSlack && std::max(lo.x, hi.x) <= v.x + v.w + kSlack &&
        std::min(lo.y, hi.y) >= v.y - kSlack && std::max(lo.y, hi.y) <= v.y + v.h + kSlack;
    if (item->ActiveSelf() != inside) item->SetActive(inside);
  }
}

Vec2 ScrollView::NormalizedPosition() const {
  Rect b;
  if (!ContentBounds(b)) return {0, 0};
  const Rect v = GetElement()->LocalRect();
  const float rangeX = b.w - v.w, rangeY = b.h - v.h;
  // Content 300 wide with its left edge at -50, in a viewport 100 wide starting at 0, gives 50 /
  // 200 = 0.25.
  return {rangeX > 0 ? std::clamp((v.x - b.x) / rangeX, 0.0f, 1.0f) : 0.0f,
          rangeY > 0 ? std::clamp((v.y - b.y) / rangeY, 0.0f, 1.0f) : 0.0f};
}

void ScrollView::SetNormalizedPosition(Vec2 position) {
  Rect b;
  if (!ContentBounds(b)) return;
  const Rect v = GetElement()->LocalRect();
  const float rangeX = b.w - v.w, rangeY = b.h - v.h;
  Vec2 shift;
  // The inverse of NormalizedPosition: 0.25 of a range of 200 wants the left edge at -50, and
  // subtracting the present edge leaves the shift. The horizontal and vertical switches are not
  // consulted here.
  if (rangeX > 0) shift.x = (v.x - std::clamp(position.x, 0.0f, 1.0f) * rangeX) - b.x;
  if (rangeY > 0) shift.y = (v.y - std::clamp(position.y, 0.0f, 1.0f) * rangeY) - b.y;
  MoveContent(shift);
}

void ScrollView::Reflect(TypeBuilder<ScrollView>& t) {
  t.Field("content", &ScrollView::content)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical);
}

}  // namespace platform
