/*
 * Turns font settings into a file and a face index, and picks which setting counts: a non-empty
 * FLOORBOUND_FONT, then the configured text, then the system font.
 */
#include "platform/backend/sdl/font_spec.h"

#include <cstdlib>

namespace platform {

FontSpec FontSpec::Parse(std::string_view text) {
  FontSpec spec;
  const size_t hash = text.rfind('#');
  // "a.ttc#2" gives face 2 of a.ttc. Without digits alone after the last '#', as in "a#b.ttf", the
  // whole text is the file name.
  if (hash != std::string_view::npos && hash + 1 < text.size() &&
      text.find_first_not_of("0123456789", hash + 1) == std::string_view::npos) {
    spec.file = std::string(text.substr(0, hash));
    spec.index = std::strtol(std::string(text.substr(hash + 1)).c_str(), nullptr, 10);
  } else {
    spec.file = std::string(text);
  }
  return spec;
}

FontSpec FontSpec::Choose(std::string_view configured) {
  if (const char* env = std::getenv("FLOORBOUND_FONT"); env && *env) return Parse(env);
  if (!configured.empty()) return Parse(configured);
  return SystemFont();
}

}  // namespace platform
