#pragma once

#include <string>
#include <vector>

#include "platform/render/graphic.h"

namespace platform {

/// A line or block of UTF-8 text in the element's rectangle. A design names its text by `key`
/// in the string table (with `args` for the text's placeholders), so that it shows in the
/// player's language; code sets a text it has made with SetText, or a key with SetKey.
class Label : public Graphic {
 public:
  std::string text;
  /// The string table's key of the text; empty when the text was set as it is.
  std::string key;
  /// The values of the key's placeholders {0}, {1}, ….
  std::vector<std::string> args;
  float fontSize = 48;
  HAlign hAlign = HAlign::Center;
  VAlign vAlign = VAlign::Middle;
  TextOverflow overflow = TextOverflow::Wrap;
  bool bold = false;
  Color outline = Color::Clear();

  Label() { raycastTarget = false; }
  const std::string& Text() const { return text; }
  /// Shows `t` as it is (no key any more).
  void SetText(std::string t) {
    text = std::move(t);
    key.clear();
    args.clear();
  }
  /// Shows the text of `k` in the current language.
  void SetKey(std::string k, std::vector<std::string> a = {});

  void Draw(DrawContext& ctx) override;
  static void Reflect(TypeBuilder<Label>& t);

 private:
  /// A design set `key`: its words replace `text`.
  void Resolve();
};

}  // namespace platform
