#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "platform/render/font_lookup.h"
#include "platform/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace platform {

/// Text rendered by SDL_ttf into white textures (drawn tinted, so a colour change or a fade
/// costs nothing), cached by what changes the pixels: text, pixel size, boldness, wrap width,
/// outline width and line alignment. Entries unused for a few seconds are dropped.
class TextCache {
 public:
  struct Key {
    std::string text;
    int pixelSize = 0;
    bool bold = false;
    int wrapWidth = 0;  ///< pixels; 0: break only at newlines
    int outline = 0;    ///< outline width in pixels; 0: none
    HAlign align = HAlign::Center;
    auto Tie() const { return std::tie(text, pixelSize, bold, wrapWidth, outline, align); }
    bool operator<(const Key& o) const { return Tie() < o.Tie(); }
  };
  struct Rendered {
    SDL_Texture* fill = nullptr;
    SDL_Texture* outline = nullptr;  ///< drawn under the fill, centred on it
    int width = 0, height = 0;       ///< of the fill
    int outlineWidth = 0, outlineHeight = 0;
  };

  /// Milliseconds an entry may go unused before it is dropped.
  static constexpr uint64_t EVICT_AFTER_MS = 4000;
  /// ...and an entry drawn in only a few frames (a number counting up), which is unlikely to
  /// be wanted again.
  static constexpr uint64_t EVICT_BRIEF_AFTER_MS = 500;
  static constexpr int BRIEF_USES = 10;

  /// Draws with `font`; when that does not open, with what `fallback` finds (if given).
  TextCache(SDL_Renderer* renderer, FontSpec font, FontLookup* fallback);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// Whether a font could be opened; without one no text is drawn.
  bool HasFont() const { return !font_.Empty(); }
  const FontSpec& Font() const { return font_; }

  /// The textures of `key`, rendered now unless cached; null when nothing can be drawn.
  const Rendered* Get(const Key& key, uint64_t nowMs);
  /// `text` as it fits on one line `maxWidth` pixels wide at `pixelSize`: itself when it fits,
  /// else its longest beginning that does with "…" after it. Measured once per text, size and
  /// width.
  const std::string& Fit(const std::string& text, int pixelSize, bool bold, int maxWidth);
  /// Renders `key` ahead of its first draw (a hidden label of the screen) and keeps it until
  /// it is drawn or Unpin() lets it go.
  void Pin(const Key& key, uint64_t nowMs);
  /// Lets every text rendered ahead go the usual way (a new screen).
  void Unpin();
  bool Has(const Key& key) const { return entries_.count(key) != 0; }
  /// Drops entries unused since `nowMs - EVICT_AFTER_MS` (or EVICT_BRIEF_AFTER_MS for those
  /// used only a few times), and the font face once no entry is left.
  void Evict(uint64_t nowMs);

  size_t Size() const { return entries_.size(); }
  /// How many texts were rendered so far (cache misses).
  int Renders() const { return renders_; }
  /// The time spent rendering them, in microseconds.
  int64_t RenderUs() const { return renderUs_; }

 private:
  struct Entry {
    Rendered rendered;
    uint64_t lastUsed = 0;
    int uses = 0;
    bool pinned = false;
  };
  /// The font face set to `pixelSize`, `bold` and `outline`, opened on first use. One face
  /// serves every size: a face of a CJK font costs megabytes and milliseconds to open, a
  /// change of size only a flush of its glyph cache.
  TTF_Font* Face(int pixelSize, bool bold, int outline);
  /// The key's text broken into the lines of its wrap width.
  std::string Lines(const Key& key);
  SDL_Texture* Render(const Key& key, const std::string& lines, int outline, int* w, int* h);

  SDL_Renderer* renderer_;
  FontSpec font_;
  std::map<Key, Entry> entries_;
  std::map<std::tuple<std::string, int, bool, int>, std::string> fitted_;
  TTF_Font* face_ = nullptr;
  int faceSize_ = 0;
  bool faceBold_ = false;
  int faceOutline_ = 0;
  int renders_ = 0;
  int64_t renderUs_ = 0;
  bool ttfStarted_ = false;
};

}  // namespace platform
