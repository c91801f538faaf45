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
  /// The system's font for the game's texts: on the desktop what fontconfig picks for
  /// Simplified Chinese sans-serif, with the face index it names; in the browser the font
  /// packaged with the page. Empty when there is none.
  static FontSpec SystemFont();
  /// The game's font: the FLOORBOUND_FONT environment variable, else `configured` (the
  /// settings file's "font"), else SystemFont().
  static FontSpec Choose(std::string_view configured);
};

}  // namespace platform
