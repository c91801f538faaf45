/*
 * Passes a label's text and style to the backend with the inherited transform and alpha, and
 * registers its fields for designs.
 */
#include "platform/ui/label.h"

#include "platform/design/type_registry.h"

namespace platform {

void Label::Draw(DrawContext& ctx) {
  if (text.empty()) return;
  TextDraw d;
  d.text = text;
  d.transform = ctx.toScreen;
  d.rect = GetElement()->LocalRect();
  d.fontSize = fontSize;
  d.color = color;
  d.color.a *= ctx.alpha;
  // Decided by the text colour alone: at alpha 0 the outline is not drawn either, however opaque
  // it is.
  if (d.color.a <= 0) return;
  d.hAlign = hAlign;
  d.vAlign = vAlign;
  d.overflow = overflow;
  d.bold = bold;
  d.outline = outline;
  // Faded by the same factor as the text, so both vanish together.
  d.outline.a *= ctx.alpha;
  d.owner = this;
  ctx.backend.DrawText(d);
}

void Label::Reflect(TypeBuilder<Label>& t) {
  ReflectGraphic(t);
  t.Field("text", &Label::text)
      .Field("fontSize", &Label::fontSize)
      .Field("hAlign", &Label::hAlign)
      .Field("vAlign", &Label::vAlign)
      .Field("overflow", &Label::overflow)
      .Field("bold", &Label::bold)
      .Field("outline", &Label::outline);
}

}  // namespace platform
