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
};

/// Where the machine keeps the game's text font: fontconfig on the desktop, a file shipped
/// with the game where there is no font service.
class FontLookup {
 public:
  virtual ~FontLookup() = default;
  /// The machine's Simplified Chinese sans-serif face; empty when it has none.
  virtual FontSpec GameFont() = 0;
};

/// The game's font: the FLOORBOUND_FONT environment variable, else `configured` (the settings
/// file's "font"), else what `lookup` finds (empty without a lookup).
FontSpec ChooseFont(std::string_view configured, FontLookup* lookup);

}  // namespace platform
