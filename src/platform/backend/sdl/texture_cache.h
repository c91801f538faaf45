#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class RasterPool;

/// A picture rasterised on a worker, waiting to be uploaded.
struct RasterResult {
  std::string path;
  int width = 0, height = 0;
  SDL_Surface* surface = nullptr;
  bool opaque = false;  ///< every pixel fully opaque
  std::string error;    ///< why there is no surface
};

/// Pictures as textures. SVGs are rasterised on worker threads at the size they are drawn
/// (exactly, so that a picture drawn at its own size is copied pixel for pixel), never bigger
/// than about the screen; the frame thread only uploads the pixels. A picture drawn at a new
/// size keeps its texture, stretched, while the size moves (a scale animation) and gets one
/// at the new size only once the size has held for a few frames. A PNG is loaded once at its
/// own size. An SVG that is one plain rectangle of one colour is no texture at all but that
/// colour (drawn as a colour quad). A missing picture is reported once.
class TextureCache {
 public:
  struct Picture {
    SDL_Texture* texture = nullptr;  ///< null when the picture could not be loaded (or is solid)
    int width = 0, height = 0;       ///< of the texture
    float aspect = 1;                ///< the picture's own width / height
    bool solid = false;              ///< a plain colour: draw `solidColor`, no texture
    Color solidColor = Color::White();
    /// Every pixel of the texture is opaque: drawn at full alpha it needs no blending (a
    /// background), which spares the renderer most of its work for it.
    bool opaque = false;
  };

  /// Frames a new draw size must hold before the picture is rasterised at it.
  static constexpr int STEADY_FRAMES = 8;

  /// `assetsRoot` empty: the build's assets folder. `workers` < 0: as many as the
  /// machine has cores to spare (at most 4); 0: none, every picture is rasterised on the
  /// frame thread.
  TextureCache(SDL_Renderer* renderer, std::filesystem::path assetsRoot, int workers = -1);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  /// The screen's size in pixels: no picture is rasterised much bigger than it.
  void SetScreen(Vec2 pixels) { screen_ = pixels; }
  /// Whether a picture's first draw waits for it (a screenshot must be complete) or is
  /// skipped until a worker has rasterised it (a window in play: a new effect shows a frame
  /// or two late rather than holding the frame).
  void SetWaitForFirstDraws(bool wait) { waitForFirstDraws_ = wait; }

  /// The picture at `path` (relative to the assets folder) for a draw of `pixels`, `upright`
  /// when it is neither turned nor skewed (then a stretched draw gets a texture of its own
  /// proportions, to be copied 1:1). A picture never seen before is waited for (rasterised on
  /// a worker) or skipped; one whose size changed keeps its texture until the new size holds.
  const Picture& Get(const std::string& path, Vec2 pixels, bool upright = true);
  /// Asks for `path` at `pixels` ahead of its first draw (a screen being set up): rasterised
  /// on a worker, uploaded at the end of a frame; never waits. `later`: asked for only at the
  /// end of this frame (a hidden element), after what the frame draws.
  void Prepare(const std::string& path, Vec2 pixels, bool upright = true, bool later = false);
  /// At the end of each frame: new sizes that held ask for rasterisations, and finished ones
  /// are uploaded (within `uploadBudgetUs` of the frame's time unless all are wanted now).
  void EndFrame(int64_t uploadBudgetUs);
  /// Waits until every rasterisation asked for has finished (or `timeoutMs` passed) and
  /// uploads them all.
  void Finish(int timeoutMs);
  /// Rasterisations asked for and not yet uploaded.
  int Pending() const;
  /// Rasterisations asked for so far (finished or not).
  int Requested() const { return requested_; }

  /// How many times a picture was decoded or rasterised so far.
  int Rasterisations() const { return rasterisations_; }
  /// How many draws had to wait for a picture (its first draw, not prepared ahead), and how
  /// many were skipped for that instead.
  int Waits() const { return waits_; }
  int Skips() const { return skips_; }
  /// Textures uploaded so far, their bytes, and the frame thread's time spent on it.
  int Uploads() const { return uploads_; }
  int64_t UploadedBytes() const { return uploadedBytes_; }
  int64_t UploadUs() const { return uploadUs_; }

 private:
  struct Entry {
    Picture picture;
    bool svg = false;
    bool failed = false;
    int requested = 0;        // width of the last rasterisation asked for (0: none)
    int requestedHeight = 0;  // its height; 0: the picture's own proportions
    int inFlight = 0;         // jobs running for this picture
    std::shared_ptr<const std::string> source;  // SVG text
    float ownW = 0, ownH = 0;                   // the SVG's own size, when it says
    // The biggest draw of the current frame, and how long the size has held.
    uint64_t frame = 0;
    int frameWidth = 0, frameHeight = 0;
    int steadyWidth = 0, steadyHeight = 0;
    int steadyFrames = 0;
  };
  Entry& Load(const std::string& path);
  /// The width to rasterise `e` at for a draw of `pixels`, within the screen and the GPU's
  /// limits.
  int WidthFor(const Entry& e, Vec2 pixels) const;
  /// The height to rasterise at with `width`: 0 (the picture's own proportions) unless the
  /// draw stretches the picture, then the drawn height, so that it is still copied 1:1.
  int HeightFor(const Entry& e, Vec2 pixels, int width) const;
  void Ask(const std::string& path, Entry& e, int width, int height, bool urgent);
  bool Adopt(Entry& e, SDL_Surface* surface, bool opaque);
  /// Uploads finished rasterisations; all of them when `budgetUs` < 0.
  void Upload(int64_t budgetUs);
  std::filesystem::path Resolve(const std::string& path) const;

  SDL_Renderer* renderer_;
  std::filesystem::path assetsRoot_;
  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> drawn_;  // pictures drawn this frame
  std::unique_ptr<RasterPool> pool_;
  std::vector<RasterResult> ready_;  // rasterised, not uploaded yet
  struct Later {
    std::string path;
    Vec2 pixels;
    bool upright;
  };
  std::vector<Later> later_;  // hidden pictures to ask for at the end of the frame
  Vec2 screen_{0, 0};
  bool waitForFirstDraws_ = true;
  uint64_t frame_ = 1;
  int maxTexture_ = 4096;
  int rasterisations_ = 0;
  int requested_ = 0;
  int waits_ = 0;
  int skips_ = 0;
  int uploads_ = 0;
  int64_t uploadedBytes_ = 0;
  int64_t uploadUs_ = 0;
};

}  // namespace platform
