/*
 * Decodes UTF-8 into code points and counts them, working byte by byte from the lead and
 * continuation bit patterns.
 */
#include "platform/text/utf8.h"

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
    // The lead byte's payload bits; each continuation byte then adds six. E4 B8 AD goes 0x4,
    // 0x138, 0x4E2D.
    char32_t c = length == 1 ? b : length == 2 ? b & 0x1Fu : length == 3 ? b & 0x0Fu : b & 0x07u;
    bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
      valid = (next & 0xC0) == 0x80;
      c = (c << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      out += U'\uFFFD';
      // Skips one byte only, so a good character right after a broken one survives: E4 41 gives
      // U+FFFD and "A".
      ++i;
      continue;
    }
    out += c;
    i += static_cast<size_t>(length);
  }
  return out;
}

size_t CodePoints(std::string_view text) {
  size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace platform
