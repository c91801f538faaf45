// The desktop's system font, as fontconfig chooses it. The browser build has its own (the
// font packaged with the page).
#include <fontconfig/fontconfig.h>

#include "platform/backend/sdl/font_spec.h"

namespace platform {

FontSpec FontSpec::SystemFont() {
  // Simplified Chinese first: every text of the game is Chinese or ASCII.
  const char* pattern = "sans-serif:lang=zh-cn";
  FontSpec spec;
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return spec;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (pat) {
    FcConfigSubstitute(config, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pat, &result)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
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
