/*
 * Combines an image's fields with the transform and alpha handed down by the draw pass into one
 * backend call, and registers those fields for designs.
 */
#include "platform/ui/image.h"

#include <algorithm>

#include "platform/design/type_registry.h"

namespace platform {

void Image::Draw(DrawContext& ctx) {
  ImageDraw d;
  d.picture = picture.path;
  d.transform = ctx.toScreen;
  d.rect = GetElement()->LocalRect();
  d.color = color;
  d.color.a *= ctx.alpha;
  d.filled = filled;
  d.fillMethod = fillMethod;
  // Limits only the drawn copy; the field keeps its value, so 1.2 draws as 1.
  d.fillAmount = std::clamp(fillAmount, 0.0f, 1.0f);
  d.fillOrigin = fillOrigin;
  d.fillClockwise = fillClockwise;
  d.preserveAspect = preserveAspect;
  // Tested after the inherited alpha is applied, so a fully faded parent skips the call too. The
  // fill amount counts only for filled images.
  if (d.color.a <= 0 || (filled && d.fillAmount <= 0)) return;
  ctx.backend.DrawImage(d);
}

void Image::Reflect(TypeBuilder<Image>& t) {
  ReflectGraphic(t);
  t.Field("picture", &Image::picture)
      .Field("filled", &Image::filled)
      .Field("fillMethod", &Image::fillMethod)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillOrigin", &Image::fillOrigin)
      .Field("fillClockwise", &Image::fillClockwise)
      .Field("preserveAspect", &Image::preserveAspect);
}

}  // namespace platform
