#pragma once

#include <string>
#include <string_view>

#include "platform/render/font_lookup.h"

typedef struct _TTF_Font TTF_Font;

namespace platform {

/// Whether a font draws a text whole: a character the font has no glyph for would show as its
/// empty box. For the tests of the game's texts against the fonts it ships with.
class GlyphCheck {
 public:
  explicit GlyphCheck(const FontSpec& font, int pixelSize = 48);
  ~GlyphCheck();
  GlyphCheck(const GlyphCheck&) = delete;
  GlyphCheck& operator=(const GlyphCheck&) = delete;

  bool Opened() const { return face_ != nullptr; }
  /// The characters of `text` the font has no glyph for, each once, in order (spaces, tabs and
  /// line breaks aside); U+FFFD stands for bytes that are not UTF-8.
  std::u32string Missing(std::string_view text) const;
  /// Renders `text` the way the game does (blended, broken at its line breaks); false when the
  /// font cannot.
  bool Renders(std::string_view text) const;

 private:
  TTF_Font* face_ = nullptr;
  bool started_ = false;
};

}  // namespace platform
