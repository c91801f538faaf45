/*
 * Turns a text key into white SDL textures and keeps them for later frames. On a miss, Get has
 * Lines break the text, then Render draws the fill and, if asked, the outline; both go through
 * Face, which retunes one shared font handle. Fit measures through that same handle but keeps its
 * shortened strings in a separate memo. Pin and Unpin hold entries back from Evict, which destroys
 * stale textures and may close the handle. Without a usable font, Get returns null and Fit returns
 * the text uncut.
 */
#include "platform/backend/sdl/text_cache.h"

#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/log/log.h"
#include "platform/text/line_break.h"

namespace platform {

namespace {
bool Opens(const FontSpec& spec) {
  if (spec.Empty()) return false;
  TTF_Font* f = TTF_OpenFontIndex(spec.file.c_str(), 16, spec.index);
  if (!f) return false;
  TTF_CloseFont(f);
  return true;
}

// Characters of the game's own texts ("关卡", "金币", "签到"): a font without them draws
// every Chinese text as boxes.
constexpr Uint32 CHINESE_SAMPLE[] = {0x5173, 0x5361, 0x91D1, 0x5E01, 0x7B7E, 0x5230};

// One missing sample glyph is enough for false, and so is a font that does not open.
bool HasChinese(const FontSpec& spec) {
  TTF_Font* f = TTF_OpenFontIndex(spec.file.c_str(), 16, spec.index);
  if (!f) return false;
  bool all = true;
  for (const Uint32 c : CHINESE_SAMPLE) all = all && TTF_GlyphIsProvided32(f, c) != 0;
  TTF_CloseFont(f);
  return all;
}
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontSpec font, FontLookup* fallback)
    : renderer_(renderer) {
  if (TTF_Init() != 0) {
    log::ErrorF("Cannot start SDL_ttf: {}", TTF_GetError());
    return;
  }
  // Only a successful TTF_Init is paired with TTF_Quit in the destructor.
  ttfStarted_ = true;
  if (Opens(font)) {
    font_ = std::move(font);
  } else {
    if (!font.Empty())
      log::ErrorF("Cannot open the font {}#{}: {}; asking the machine for its own", font.file,
                  font.index, TTF_GetError());
    FontSpec machine = fallback ? fallback->GameFont() : FontSpec{};
    if (Opens(machine))
      font_ = std::move(machine);
    else
      log::Error("No font for text: labels will not be drawn");
  }
  if (!HasFont()) return;
  log::InfoF("Text font: {}#{}", font_.file, font_.index);
  if (!HasChinese(font_))
    log::ErrorF(
        "Warning: the font {}#{} has no Chinese characters, so the game's Chinese texts show as "
        "boxes; give a CJK font (\"font\" in the settings, or FLOORBOUND_FONT)",
        font_.file, font_.index);
}

// The renderer must still be alive here, since the textures belong to it, and the face has to be
// closed before SDL_ttf shuts down.
TextCache::~TextCache() {
  for (auto& [key, e] : entries_) {
    if (e.rendered.fill) SDL_DestroyTexture(e.rendered.fill);
    if (e.rendered.outline) SDL_DestroyTexture(e.rendered.outline);
  }
  if (face_) TTF_CloseFont(face_);
  if (ttfStarted_) TTF_Quit();
}

// Every caller gets the same handle, so a later call with other settings changes what an earlier
// caller holds: finish measuring or drawing before asking again. A failed resize leaves
// `faceSize_` as it was, so the next call tries again.
TTF_Font* TextCache::Face(int pixelSize, bool bold, int outline) {
  if (!face_) {
    face_ = TTF_OpenFontIndex(font_.file.c_str(), pixelSize, font_.index);
    if (!face_) {
      log::ErrorF("Cannot open the font {} at {} px: {}", font_.file, pixelSize, TTF_GetError());
      return nullptr;
    }
    faceSize_ = pixelSize;
    faceBold_ = false;
    faceOutline_ = 0;
  }
  // Each change flushes the face's glyphs; texts are rendered whole and then cached, so
  // that costs no more than the rendering itself.
  if (bold != faceBold_) {
    TTF_SetFontStyle(face_, bold ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    faceBold_ = bold;
  }
  if (outline != faceOutline_) {
    TTF_SetFontOutline(face_, outline);
    faceOutline_ = outline;
  }
  if (pixelSize != faceSize_) {
    if (TTF_SetFontSize(face_, pixelSize) != 0) {
      log::ErrorF("Cannot set the font {} to {} px: {}", font_.file, pixelSize, TTF_GetError());
      return nullptr;
    }
    faceSize_ = pixelSize;
  }
  return face_;
}

std::string TextCache::Lines(const Key& key) {
  if (key.wrapWidth <= 0) return key.text;
  // Measured without the outline, so fill and outline share the same breaks.
  TTF_Font* f = Face(key.pixelSize, key.bold, 0);
  if (!f) return key.text;
  return BreakLines(key.text, key.wrapWidth, [f](std::string_view run) {
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    const std::string copy(run);
    int w = 0;
    return TTF_SizeUTF8(f, copy.c_str(), &w, nullptr) == 0 ? w : 0;
  });
}

SDL_Texture* TextCache::Render(const Key& key, const std::string& lines, int outline, int* w,
                               int* h) {
  TTF_Font* f = Face(key.pixelSize, key.bold, outline);
  if (!f) return nullptr;
  // Set on every render because Face does not track the alignment left by the previous text.
  TTF_SetFontWrappedAlign(f, key.align == HAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : key.align == HAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                          : TTF_WRAPPED_ALIGN_CENTER);
  // The lines are broken here rather than by SDL_ttf, which would start a Chinese line with a
  // comma; the outline pass takes the lines of the fill it surrounds.
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), {255, 255, 255, 255}, 0);
  if (!s) {
    log::ErrorF("Cannot render text \"{}\": {}", key.text, TTF_GetError());
    return nullptr;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  *w = s->w;
  *h = s->h;
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

// The reference points into the memo and holds until a later call clears it.
const std::string& TextCache::Fit(const std::string& text, int pixelSize, bool bold, int maxWidth) {
  // A few names per screen: the memo is small, and dropped whole should it ever grow.
  if (fitted_.size() > 1024) fitted_.clear();
  auto [it, added] = fitted_.try_emplace({text, pixelSize, bold, maxWidth}, text);
  if (!added || !HasFont() || text.empty()) return it->second;
  TTF_Font* f = Face(pixelSize, bold, 0);
  if (!f) return it->second;
  auto width = [f](const std::string& t) {
    int w = 0, h = 0;
    return TTF_SizeUTF8(f, t.c_str(), &w, &h) == 0 ? w : 0;
  };
  if (width(text) <= maxWidth) return it->second;
  // Cut only between whole characters (a UTF-8 lead byte starts each one).
  std::vector<size_t> cuts;
  // For "关卡", two characters of three bytes each, the only cut is 3. The full length is left out,
  // as it is already known not to fit.
  for (size_t i = 1; i < text.size(); ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) cuts.push_back(i);
  static const std::string ELLIPSIS = "…";
  size_t lo = 0, hi = cuts.size();  // the answer is among the first `hi` cuts, or none
  while (lo < hi) {
    // Rounding up keeps the loop moving: with lo 2 and hi 3, rounding down would test 2 forever.
    // For "abcd" the cuts are 1, 2, 3; if "ab…" fits and "abc…" does not, lo ends at 2 and gives
    // "ab…".
    const size_t mid = (lo + hi + 1) / 2;
    if (width(text.substr(0, cuts[mid - 1]) + ELLIPSIS) <= maxWidth)
      lo = mid;
    else
      hi = mid - 1;
  }
  // When not even one character fits, the ellipsis stands alone, even if it is wider than
  // `maxWidth`.
  it->second = (lo == 0 ? std::string() : text.substr(0, cuts[lo - 1])) + ELLIPSIS;
  return it->second;
}

const TextCache::Rendered* TextCache::Get(const Key& key, uint64_t nowMs) {
  if (!HasFont() || key.text.empty() || key.pixelSize <= 0) return nullptr;
  if (auto it = entries_.find(key); it != entries_.end()) {
    // Counts distinct times, not draws: a text drawn twice at the same `nowMs` counts once.
    if (it->second.lastUsed != nowMs) ++it->second.uses;
    it->second.lastUsed = nowMs;
    if (it->second.pinned) {
      // Shown at last: from now on it goes the way of any text shown a while.
      it->second.pinned = false;
      it->second.uses = BRIEF_USES;
    }
    return &it->second.rendered;
  }
  const uint64_t start = SDL_GetPerformanceCounter();
  Entry e;
  e.lastUsed = nowMs;
  const std::string lines = Lines(key);
  e.rendered.fill = Render(key, lines, 0, &e.rendered.width, &e.rendered.height);
  // Failures are not cached, so the next Get tries again. A failed outline, by contrast, still
  // leaves the fill to be drawn.
  if (!e.rendered.fill) return nullptr;
  if (key.outline > 0) {
    e.rendered.outline =
        Render(key, lines, key.outline, &e.rendered.outlineWidth, &e.rendered.outlineHeight);
  }
  ++renders_;
  renderUs_ += static_cast<int64_t>((SDL_GetPerformanceCounter() - start) * 1'000'000 /
                                    SDL_GetPerformanceFrequency());
  return &entries_.emplace(key, e).first->second.rendered;
}

void TextCache::Pin(const Key& key, uint64_t nowMs) {
  // Has comes first because Get on a cached entry would count as a use and clear its pin.
  if (Has(key) || !Get(key, nowMs)) return;
  entries_.at(key).pinned = true;
}

void TextCache::Unpin() {
  for (auto& [key, e] : entries_) e.pinned = false;
}

void TextCache::Evict(uint64_t nowMs) {
  // Clamped at 0 because the unsigned subtraction would wrap early on. At 10000 ms the cutoffs are
  // 6000 and 9500: an entry last used at 9000 goes after 3 uses but stays after 12.
  const uint64_t cutoff = nowMs > EVICT_AFTER_MS ? nowMs - EVICT_AFTER_MS : 0;
  const uint64_t briefCutoff = nowMs > EVICT_BRIEF_AFTER_MS ? nowMs - EVICT_BRIEF_AFTER_MS : 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const bool brief = it->second.uses < BRIEF_USES;
    if (!it->second.pinned && it->second.lastUsed < (brief ? briefCutoff : cutoff)) {
      if (it->second.rendered.fill) SDL_DestroyTexture(it->second.rendered.fill);
      if (it->second.rendered.outline) SDL_DestroyTexture(it->second.rendered.outline);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // Face reopens the font at the next render or measurement.
  if (entries_.empty() && face_) {
    TTF_CloseFont(face_);
    face_ = nullptr;
  }
}

}  // namespace platform
