#pragma once

#include <string>

#include "platform/render/graphic.h"

namespace platform {

/// A line or block of UTF-8 text in the element's rectangle.
class Label : public Graphic {
 public:
  std::string text;
  float fontSize = 48;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  TextOverflow overflow = TextOverflow::Wrap;
  bool bold = false;
  Color outline = Color::Clear();

  Label() { raycastTarget = false; }
  const std::string& Text() const { return text; }
  void SetText(std::string t) { text = std::move(t); }

  void Draw(DrawContext& ctx) override;
  static void Reflect(TypeBuilder<Label>& t);
};

}  // namespace platform
