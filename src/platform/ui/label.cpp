/*
 * Turns a string-table key and its arguments into text, and hands the current text to the backend
 * on each draw. The lookup runs when a key is set or a design has been read, not while drawing.
 */
#include "platform/ui/label.h"

#include <fmt/args.h>

#include "platform/design/type_registry.h"
#include "platform/text/texts.h"

namespace platform {

void Label::SetKey(std::string k, std::vector<std::string> a) {
  key = std::move(k);
  args = std::move(a);
  Resolve();
}

void Label::Resolve() {
  // Without a key, text that was set directly or read from a design stays as it is.
  if (key.empty()) return;
  if (args.empty()) {
    text = Texts::Get(key);
    return;
  }
  fmt::dynamic_format_arg_store<fmt::format_context> values;
  for (const std::string& a : args) values.push_back(a);
  text = Texts::Format(key, values);
}

void Label::Draw(DrawContext& ctx) {
  if (text.empty()) return;
  TextDraw d;
  d.text = text;
  d.transform = ctx.toScreen;
  d.rect = GetElement()->LocalRect();
  d.fontSize = fontSize;
  d.color = color;
  // Alphas multiply: 0.5 under a context alpha of 0.5 draws at 0.25. At zero or below nothing is
  // sent, outline included.
  d.color.a *= ctx.alpha;
  if (d.color.a <= 0) return;
  d.hAlign = hAlign;
  d.vAlign = vAlign;
  d.overflow = overflow;
  d.bold = bold;
  d.outline = outline;
  d.outline.a *= ctx.alpha;
  d.owner = this;
  ctx.backend.DrawText(d);
}

void Label::Reflect(TypeBuilder<Label>& t) {
  ReflectGraphic(t);
  t.Field("text", &Label::text)
      .Field("key", &Label::key)
      .Field("args", &Label::args)
      .Field("fontSize", &Label::fontSize)
      .Field("hAlign", &Label::hAlign)
      .Field("vAlign", &Label::vAlign)
      .Field("overflow", &Label::overflow)
      .Field("bold", &Label::bold)
      .Field("outline", &Label::outline)
      .AfterRead(&Label::Resolve);
}

}  // namespace platform
