#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/image_geometry.h"
#include "platform/backend/sdl/text_cache.h"
#include "platform/render/font_lookup.h"
#include "platform/render/render_backend.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_Color;
struct SDL_FRect;

namespace platform {

class TextCache;
class TextureCache;

/// Draws the engine's draw list with an SDL renderer (GPU or software) into the letterboxed
/// viewport: every picture and text is textured triangles through SDL_RenderGeometry, so any
/// transform (rotation, scale, mirroring) draws correctly.
class SdlRenderer : public RenderBackend {
 public:
  struct Stats {
    int rasterisations = 0;  ///< pictures decoded or rasterised so far
    int textRenders = 0;     ///< texts rendered so far
    size_t cachedTexts = 0;
    int pictureWaits = 0;  ///< draws that waited for a picture not prepared ahead
    int pictureSkips = 0;  ///< draws skipped until a picture not prepared ahead was ready
    int uploads = 0;       ///< textures of pictures uploaded so far
    int64_t uploadedBytes = 0;
    int64_t uploadUs = 0;      ///< the frame thread's time spent uploading pictures
    int64_t textRenderUs = 0;  ///< ... rendering texts
    int64_t presentUs = 0;     ///< ... presenting (or flushing) frames
  };

  /// `present`: show each frame on a window (otherwise the frame stays in the target
  /// surface). Pictures are read from `assetsRoot` and rasterised by `rasterWorkers` threads
  /// (see TextureCache); texts drawn with `font`, or with what `fonts` finds when that does
  /// not open.
  SdlRenderer(SDL_Renderer* renderer, std::filesystem::path assetsRoot, FontSpec font,
              FontLookup* fonts, bool present, int rasterWorkers = -1);

  /// Whether a picture drawn before it was prepared holds the frame until it is rasterised
  /// (default: only where frames are not presented, i.e. offscreen) or is left out until a
  /// worker has it. A new screen's first frame always waits for its pictures.
  void SetWaitForPictures(bool wait);
  ~SdlRenderer() override;

  /// The pixel format of the surface a software renderer draws on (a window's is known
  /// without).
  void SetTargetFormat(uint32_t format) { targetFormat_ = format; }

  /// The viewport in output pixels (top-left origin), where the game is drawn.
  void SetViewport(Rect viewport);
  /// Shakes the drawing for a moment from the next frame on (the desktop's stand-in for a
  /// vibration).
  void Shake();

  void BeginFrame(Vec2 screenSize, int64_t timeUs) override;
  void DrawImage(const ImageDraw& draw) override;
  void DrawText(const TextDraw& draw) override;
  void EndFrame() override;
  void PrepareImage(const ImageDraw& draw, bool shown) override;
  void PrepareText(const TextDraw& draw, bool render) override;
  int PreparationsAsked() const override;
  int PreparationsPending() const override;
  void FinishPreparations(int timeoutMs) override;
  void ScreenStarts() override;

  Stats GetStats() const;
  const FontSpec& Font() const;

 private:
  void DrawTriangles(SDL_Texture* texture, const Affine2& transform, Color color, Vec2 snap);
  /// Puts `geometry_` into `vertices_` the way SDL's software renderer blits it when it is one
  /// whole picture upright on the screen; false (nothing put) otherwise.
  bool PushUprightQuad(const Affine2& transform, Vec2 snap, SDL_Color color);
  /// Blends `rect` (target pixels, inside the viewport) with the colour `c` in software by
  /// blitting an opaque picture of that colour; false when it cannot.
  bool BlendFill(const SDL_FRect& rect, SDL_Color c);
  /// Copies the upright quad PushUprightQuad put into `vertices_`, cut to the viewport.
  void CopyClipped(SDL_Texture* texture, SDL_Color color);
  Vec2 ToTarget(const Affine2& transform, Vec2 local) const;
  struct TextSize;
  /// The size record of a text for a draw wanting `wanted` pixels; its `rendered` is the
  /// pixel size to render at: the size it has already while a scale animation moves it, the
  /// new one once it holds.
  TextSize& SteadyTextSize(const TextDraw& draw, int wanted);
  /// The wrap width to render `t` at, for a draw that would wrap at `wrap`: like the size,
  /// the one it has while that moves (a box growing in), the new one once it holds.
  int SteadyWrapWidth(TextSize& t, int wrap);
  /// The wrap width of a text rendered at `pixelSize`, drawn `k` times that size.
  static int WrapWidth(const TextDraw& draw, Vec2 scale, int pixelSize, float k);
  /// The cache key a text draw is rendered under at `scale`, and in `k` how many times its
  /// rendered size it is drawn; nullopt when it is too small to draw. Drawing and preparing
  /// ahead share it, so a text prepared ahead is the one the frame draws.
  std::optional<TextCache::Key> TextKeyFor(const TextDraw& draw, Vec2 scale, float* k);

  SDL_Renderer* renderer_;
  std::unique_ptr<TextureCache> textures_;
  std::unique_ptr<TextCache> texts_;
  bool present_;
  bool waitForPictures_;
  bool screenStarting_ = false;  // a new screen's first frame is being drawn
  bool software_ = false;
  bool geometryFailed_ = false;
  Rect viewport_;
  Vec2 shake_;
  bool shakeAsked_ = false;
  int64_t shakeStartUs_ = -1;  // game time the shake began; -1: none
  uint64_t lastEvictMs_ = 0;
  int64_t presentUs_ = 0;
  uint32_t targetFormat_ = 0;    // 0: unknown (the window's, if there is one)
  SDL_Texture* fill_ = nullptr;  // rows of one opaque colour, for BlendFill
  int fillWidth_ = 0;
  uint32_t fillColour_ = 0xffffffff;  // what `fill_` holds, as packed RGB (none: not RGB)
  bool fillFailed_ = false;
  uint64_t frame_ = 0;
  struct TextSize {
    int rendered = 0;  // pixel size of the texture drawn
    int wanted = 0;    // pixel size last asked for
    int steadyFrames = 0;
    uint64_t frame = 0;
    int wrap = 0;      // wrap width of the texture drawn (0: none yet)
    int wrapSize = 0;  // the pixel size `wrap` is for
    int wrapWanted = 0;
    int wrapSteadyFrames = 0;
    uint64_t wrapFrame = 0;
  };
  std::unordered_map<std::string, TextSize> textSizes_;  // by text, font size, box, style
  std::vector<TextCache::Key> textsAhead_;               // hidden texts to render, a few each frame
  std::vector<TexturedVertex> geometry_;
  std::vector<TexturedVertex> pending_;  // triangles in target pixels, being cut smaller
  std::vector<SDL_Vertex> vertices_;     // kept between draws to spare the allocations
};

}  // namespace platform
