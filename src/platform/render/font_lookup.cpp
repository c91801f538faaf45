/*
 * Picks the font to draw with, taking the first non-empty source in a fixed order, and splits
 * "path#index" text into file and face.
 */
#include "platform/render/font_lookup.h"

#include <cstdlib>

namespace platform {

FontSpec FontSpec::Parse(std::string_view text) {
  FontSpec spec;
  const size_t hash = text.rfind('#');
  // Only a last '#' followed purely by digits splits: "a#b.ttc#2" gives file "a#b.ttc" and index
  // 2, while "a#b.ttc" and "a.ttc#" stay whole with index 0.
  if (hash != std::string_view::npos && hash + 1 < text.size() &&
      text.find_first_not_of("0123456789", hash + 1) == std::string_view::npos) {
    spec.file = std::string(text.substr(0, hash));
    spec.index = std::strtol(std::string(text.substr(hash + 1)).c_str(), nullptr, 10);
  } else {
    spec.file = std::string(text);
  }
  return spec;
}

FontSpec ChooseFont(std::string_view configured, FontLookup* lookup) {
  if (const char* env = std::getenv("FLOORBOUND_FONT"); env && *env) return FontSpec::Parse(env);
  if (!configured.empty()) return FontSpec::Parse(configured);
  return lookup ? lookup->GameFont() : FontSpec{};
}

}  // namespace platform
