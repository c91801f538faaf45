#pragma once

#include <string>
#include <string_view>

namespace platform {

/// A font file and the face inside it (collections such as .ttc hold several faces).
struct FontSpec {
  std::string file;
  long index = 0;

  bool Empty() const { return file.empty(); }

  /// "path" or "path#index".
  static FontSpec Parse(std::string_view text);
  /// What fontconfig picks for `pattern`, with the face index it names; empty when nothing
  /// matches.
  static FontSpec FromFontconfig(const char* pattern = "sans-serif:lang=zh-cn");
  /// The game's font: the FLOORBOUND_FONT environment variable, else `configured` (the
  /// settings file's "font"), else fontconfig's Simplified Chinese sans-serif.
  static FontSpec Choose(std::string_view configured);
};

}  // namespace platform
