/*
 * Asks fontconfig for the best match to a pattern and returns its file and face index. Each
 * failing step leaves the FontSpec at its defaults, and what was created is still released.
 */
#include "platform/backend/fontconfig/fontconfig_lookup.h"

#include <fontconfig/fontconfig.h>

namespace platform {

FontSpec FontconfigLookup::GameFont() {
  FontSpec spec;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return spec;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern_.c_str()));
  if (pat) {
    // FcFontMatch expects both substitutions to have been made on the pattern first.
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        // `file` points into `match`, so it is copied before the pattern is destroyed.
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

}  // namespace platform
