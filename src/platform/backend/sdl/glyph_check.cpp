/*
 * Opens one face of a font at a fixed pixel size and asks SDL_ttf what it can draw. When SDL_ttf
 * or the face does not open, the object still answers: Missing reports every character except the
 * skipped blanks, and Renders returns false.
 */
#include "platform/backend/sdl/glyph_check.h"

#include <SDL_ttf.h>

#include "platform/text/utf8.h"

namespace platform {

GlyphCheck::GlyphCheck(const FontSpec& font, int pixelSize) {
  if (TTF_Init() != 0) return;
  started_ = true;
  if (!font.Empty()) face_ = TTF_OpenFontIndex(font.file.c_str(), pixelSize, font.index);
}

GlyphCheck::~GlyphCheck() {
  if (face_) TTF_CloseFont(face_);
  if (started_) TTF_Quit();
}

std::u32string GlyphCheck::Missing(std::string_view text) const {
  std::u32string missing;
  for (const char32_t c : DecodeUtf8(text)) {
    if (c == U' ' || c == U'\n' || c == U'\t') continue;
    const bool has = face_ && c != U'\uFFFD' && TTF_GlyphIsProvided32(face_, c) != 0;
    // The search keeps repeats out: without a face, "abca" gives "abc".
    if (!has && missing.find(c) == std::u32string::npos) missing += c;
  }
  return missing;
}

bool GlyphCheck::Renders(std::string_view text) const {
  if (!face_) return false;
  const std::string copy(text);
  SDL_Surface* surface =
      TTF_RenderUTF8_Blended_Wrapped(face_, copy.c_str(), {255, 255, 255, 255}, 0);
  const bool drawn = surface && surface->w > 0 && surface->h > 0;
  if (surface) SDL_FreeSurface(surface);
  return drawn;
}

}  // namespace platform
