#include "platform/backend/sdl/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr float kPi = 3.14159265358979f;

Vec2 UvIn(Rect r, Vec2 p) {
  const float u = r.w != 0 ? (p.x - r.x) / r.w : 0;
  const float v = r.h != 0 ? 1 - (p.y - r.y) / r.h : 0;
  return {u, v};
}

void PushQuad(Rect full, Rect part, std::vector<TexturedVertex>& out) {
  const Vec2 bl{part.x, part.y}, br{part.x + part.w, part.y};
  const Vec2 tr{part.x + part.w, part.y + part.h}, tl{part.x, part.y + part.h};
  for (Vec2 p : {bl, br, tr, bl, tr, tl}) out.push_back({p, UvIn(full, p)});
}

// A point on the edge of the square [-1, 1]² in the direction `degrees` clockwise from
// straight up.
Vec2 OnSquare(float degrees) {
  const float r = degrees * kPi / 180.0f;
  const Vec2 d{std::sin(r), std::cos(r)};
  const float m = std::max(std::fabs(d.x), std::fabs(d.y));
  return d / m;
}

void PushRadial(Rect r, float amount, int origin, bool clockwise,
                std::vector<TexturedVertex>& out) {
  // Swept in the unit square and stretched to the rectangle, so a quarter of the amount
  // always reaches the next edge midpoint whatever the rectangle's proportions.
  const float start = static_cast<float>(((origin % 4) + 4) % 4) * 90.0f;
  const float sweep = std::clamp(amount, 0.0f, 1.0f) * 360.0f;
  const Vec2 c = r.Center();
  auto toRect = [&](float t) {
    const Vec2 s = OnSquare(start + (clockwise ? t : -t));
    return Vec2{c.x + s.x * r.w / 2, c.y + s.y * r.h / 2};
  };
  std::vector<float> stops{0};
  for (float corner = 45; corner < sweep; corner += 90) stops.push_back(corner);
  stops.push_back(sweep);
  for (size_t i = 0; i + 1 < stops.size(); ++i) {
    const Vec2 a = toRect(stops[i]), b = toRect(stops[i + 1]);
    // Clockwise on screen is counter-clockwise in y-up maths; the winding does not matter
    // to the renderer, but keep every triangle the same way round.
    for (Vec2 p : {c, b, a}) out.push_back({p, UvIn(r, p)});
  }
}

}  // namespace

Rect ImageGeometry::FitAspect(Rect rect, float pictureAspect) {
  if (pictureAspect <= 0 || rect.w <= 0 || rect.h <= 0) return rect;
  const float pivotX = rect.w != 0 ? -rect.x / rect.w : 0.5f;
  const float pivotY = rect.h != 0 ? -rect.y / rect.h : 0.5f;
  Rect out = rect;
  if (rect.w / rect.h > pictureAspect) {
    out.w = rect.h * pictureAspect;
    out.x += (rect.w - out.w) * std::clamp(pivotX, 0.0f, 1.0f);
  } else {
    out.h = rect.w / pictureAspect;
    out.y += (rect.h - out.h) * std::clamp(pivotY, 0.0f, 1.0f);
  }
  return out;
}

void ImageGeometry::Build(const ImageDraw& draw, float pictureAspect,
                          std::vector<TexturedVertex>& out) {
  const Rect r = draw.preserveAspect ? FitAspect(draw.rect, pictureAspect) : draw.rect;
  if (!draw.filled) {
    PushQuad(r, r, out);
    return;
  }
  const float amount = std::clamp(draw.fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  Rect part = r;
  switch (draw.fillMethod) {
    case FillMethod::Horizontal:
      part.w = r.w * amount;
      if (draw.fillOrigin == 1) part.x = r.x + r.w - part.w;
      PushQuad(r, part, out);
      break;
    case FillMethod::Vertical:
      part.h = r.h * amount;
      if (draw.fillOrigin == 1) part.y = r.y + r.h - part.h;
      PushQuad(r, part, out);
      break;
    case FillMethod::Radial360:
      if (amount >= 1)
        PushQuad(r, r, out);
      else
        PushRadial(r, amount, draw.fillOrigin, draw.fillClockwise, out);
      break;
  }
}

void ImageGeometry::AppendQuad(Rect quad, const Rect* clip, std::vector<TexturedVertex>& out) {
  Rect part = quad;
  if (clip) {
    const float x0 = std::max(quad.x, clip->x), y0 = std::max(quad.y, clip->y);
    const float x1 = std::min(quad.x + quad.w, clip->x + clip->w);
    const float y1 = std::min(quad.y + quad.h, clip->y + clip->h);
    if (x1 <= x0 || y1 <= y0) return;
    part = {x0, y0, x1 - x0, y1 - y0};
  }
  PushQuad(quad, part, out);
}

}  // namespace platform
