#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/backend/sdl/letterbox.h"
#include "platform/core/backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct _SDL_Haptic;
typedef struct _SDL_Haptic SDL_Haptic;
union SDL_Event;

namespace platform {

class FontLookup;
class SdlAudio;
class SdlRenderer;

/// How the SDL backend starts.
struct SdlBackendOptions {
  /// No window: draw with the software renderer into a surface of `offscreenSize` (for
  /// screenshots; needs no display). Sound goes to the silent dummy driver.
  bool offscreen = false;
  Vec2 windowSize{540, 960};
  Vec2 offscreenSize{1080, 1920};
  std::string title = "Floorbound";
  /// The font setting ("path" or "path#index"); FLOORBOUND_FONT wins over it, and without
  /// either `fonts` chooses.
  std::string font;
  /// The machine's fonts, asked when no font is set or the one set does not open; not owned,
  /// used only while the backend starts. Null: none (texts are then drawn only with a font
  /// that is set).
  FontLookup* fonts = nullptr;
  /// Where pictures and sounds are (the engine's assets folder); empty: the build's.
  std::filesystem::path assetsRoot;
  /// Threads that rasterise pictures: -1 as many as the machine has cores to spare, 0 none (a
  /// machine without threads: the frame thread rasterises).
  int rasterWorkers = -1;
  /// Skip the GPU renderer even in a window.
  bool softwareRenderer = false;
  /// A window presents in step with the display where the driver can (benchmarks that time
  /// the drawing itself turn it off).
  bool vsync = true;
};

/// The real platform: an SDL2 window (or an offscreen surface) showing the 1080×1920 game
/// letterboxed at any size, SDL_ttf text, SDL_mixer sound, mouse, touch and keyboard input,
/// and haptic rumble (or a short shake of the picture where there is no motor).
class SdlBackend final : public Backend {
 public:
  /// Starts SDL and opens the window or the surface; null (with the reason logged) when that
  /// is impossible. One at a time per process.
  static std::unique_ptr<SdlBackend> Create(const SdlBackendOptions& options);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  Vec2 ScreenSize() const override { return {box_.viewport.w, box_.viewport.h}; }
  void PollEvents(Input& input) override;
  RenderBackend& Renderer() override;
  AudioBackend& Audio() override;
  void Vibrate() override;
  void SetTextInput(bool on) override;
  bool OpenUrl(const std::string& url) override;

  bool Offscreen() const { return surface_ != nullptr; }
  /// The display's refresh rate in frames a second (60 when it does not say).
  double RefreshRate() const;
  /// Whether drawing goes through SDL's software renderer (always so offscreen).
  bool SoftwareRenderer() const { return software_; }
  /// Where the viewport sits in the window (or the surface).
  const Letterbox& Box() const { return box_; }
  SdlRenderer& Drawing() { return *renderer_; }
  SdlAudio& Sound() { return *audio_; }
  int Vibrations() const { return vibrations_; }

  /// The colour of the last frame at viewport pixel `screen` (y up); offscreen only.
  std::optional<Color> ReadPixel(Vec2 screen) const;
  /// Writes the last frame as a PNG; offscreen only. False (logged) on failure.
  bool SavePng(const std::filesystem::path& file) const;

 private:
  SdlBackend() = default;
  bool Open(const SdlBackendOptions& options);
  void UpdateLayout();
  Vec2 WindowToViewport(float x, float y) const;
  void HandleEvent(const SDL_Event& event, Input& input);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Haptic* haptic_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlAudio> audio_;
  Letterbox box_;
  Vec2 outputScale_{1, 1};  // window coordinates to output pixels (high-density screens)
  bool software_ = false;
  bool sdlStarted_ = false;
  bool imageStarted_ = false;
  int64_t finger_ = -1;  // the touch finger that acts as the pointer; -1: none down
  int vibrations_ = 0;
};

}  // namespace platform
