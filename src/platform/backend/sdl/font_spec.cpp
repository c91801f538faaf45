/*
 * Settles which font file and face to load. Choose takes the first setting that is not empty and
 * parses it without checking that the file exists, so fontconfig is asked only when neither
 * setting is given.
 */
#include "platform/backend/sdl/font_spec.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

namespace platform {

FontSpec FontSpec::Parse(std::string_view text) {
  FontSpec spec;
  const size_t hash = text.rfind('#');
  // Only digits running to the end count as an index: "a.ttc#2" gives face 2 of a.ttc, while
  // "a#b.ttf" and "a.ttc#" stay whole as file names.
  if (hash != std::string_view::npos && hash + 1 < text.size() &&
      text.find_first_not_of("0123456789", hash + 1) == std::string_view::npos) {
    spec.file = std::string(text.substr(0, hash));
    spec.index = std::strtol(std::string(text.substr(hash + 1)).c_str(), nullptr, 10);
  } else {
    spec.file = std::string(text);
  }
  return spec;
}

FontSpec FontSpec::FromFontconfig(const char* pattern) {
  FontSpec spec;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return spec;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    // Both substitutions must come before FcFontMatch, which expects a pattern with the
    // configuration's rules and the defaults filled in.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // Copies the path, because the string belongs to the match destroyed below.
        spec.file = reinterpret_cast<const char*>(file);
        // Collections put several faces in one file; the Chinese one is rarely the first.
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) spec.index = index;
      }
      FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
  }
  FcConfigDestroy(config);
  return spec;
}

FontSpec FontSpec::Choose(std::string_view configured) {
  if (const char* env = std::getenv("FLOORBOUND_FONT"); env && *env) return Parse(env);
  if (!configured.empty()) return Parse(configured);
  return FromFontconfig();
}

}  // namespace platform
