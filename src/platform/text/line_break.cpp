#include "platform/text/line_break.h"

#include <vector>

#include "platform/text/utf8.h"

namespace platform {

namespace {

char32_t CodePointAt(std::string_view s, size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return b;
  const int length = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
  char32_t c = b & (length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u);
  for (int k = 1; k < length && i + static_cast<size_t>(k) < s.size(); ++k)
    c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
  return c;
}

// Characters that may have a line break on either side: CJK ideographs, kana, Hangul and the
// full-width forms.
bool BreaksAround(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
         (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
         (c >= 0x20000 && c <= 0x3FFFF);
}

// A line must not start with these: closing marks and the marks that follow what they close.
bool NoLineStart(char32_t c) {
  static constexpr std::u32string_view kMarks = U"，。、；：？！）》」』】〕〉’”…—·～％,.;:?!)]}%";
  return kMarks.find(c) != std::u32string_view::npos;
}

// A line must not end with these: opening marks.
bool NoLineEnd(char32_t c) {
  static constexpr std::u32string_view kMarks = U"（《「『【〔〈‘“([{";
  return kMarks.find(c) != std::u32string_view::npos;
}

// One paragraph (no line breaks in it) broken into lines.
void BreakParagraph(std::string_view p, int width,
                    const std::function<int(std::string_view)>& measure, std::string& out) {
  // The start of each character.
  std::vector<size_t> starts;
  for (size_t i = 0; i < p.size(); ++i)
    if (!IsUtf8Continuation(p[i])) starts.push_back(i);
  starts.push_back(p.size());
  const size_t n = starts.size() - 1;
  // May a line break come before character k (0 < k < n)?
  auto breakable = [&](size_t k) {
    const char32_t before = CodePointAt(p, starts[k - 1]);
    const char32_t at = CodePointAt(p, starts[k]);
    if (at == U' ') return true;  // the space goes with the break
    if (NoLineStart(at) || NoLineEnd(before)) return false;
    return before == U' ' || BreaksAround(before) || BreaksAround(at);
  };
  size_t line = 0;  // the character the line starts at
  while (line < n) {
    // Spaces at the start of a line go.
    while (line < n && p[starts[line]] == ' ') ++line;
    if (line >= n) break;
    // The end of the most characters that fit (one at least).
    size_t fit = line + 1;
    while (fit < n && measure(p.substr(starts[line], starts[fit + 1] - starts[line])) <= width)
      ++fit;
    size_t end = n;
    if (fit < n) {
      // Back to the last place a line may break.
      end = fit;
      while (end > line + 1 && !breakable(end)) --end;
      if (end == line + 1 && !breakable(end)) end = fit;  // no place to break: cut the word
    }
    std::string_view text = p.substr(starts[line], starts[end] - starts[line]);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!out.empty() && out.back() != '\n') out += '\n';
    out += text;
    line = end;
  }
}

}  // namespace

std::string BreakLines(std::string_view text, int width,
                       const std::function<int(std::string_view)>& measure) {
  std::string out;
  size_t from = 0;
  while (true) {
    const size_t newline = text.find('\n', from);
    const std::string_view paragraph = text.substr(
        from, newline == std::string_view::npos ? std::string_view::npos : newline - from);
    std::string lines;
    BreakParagraph(paragraph, width, measure, lines);
    out += lines;
    if (newline == std::string_view::npos) break;
    out += '\n';
    from = newline + 1;
  }
  return out;
}

}  // namespace platform
