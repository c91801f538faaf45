#include "platform/backend/sdl/glyph_check.h"

#include <SDL_ttf.h>

namespace platform {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    const int length = b < 0x80           ? 1
                       : (b >> 5) == 0x6  ? 2
                       : (b >> 4) == 0xE  ? 3
                       : (b >> 3) == 0x1E ? 4
                                          : 0;
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1Fu : length == 3 ? b & 0x0Fu : b & 0x07u;
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      out += U'\uFFFD';
      ++i;
      continue;
    }
    out += c;
    i += static_cast<size_t>(length);
  }
  return out;
}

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
