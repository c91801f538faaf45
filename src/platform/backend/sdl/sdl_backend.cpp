/*
 * Brings up SDL with either a window or, offscreen, a surface in memory, builds the renderer and
 * the audio on top, and passes SDL's events on to Input. After a successful Open just one of
 * window_ and surface_ is set, and the other methods tell the two modes apart by them.
 * UpdateLayout fits the viewport into the output at the end of Open and after each size change;
 * pointer positions and ReadPixel go through that same box. PollEvents has to be called regularly,
 * as it both updates the audio and empties the event queue.
 */
#include "platform/backend/sdl/sdl_backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/backend/sdl/sdl_renderer.h"
#include "platform/backend/sdl_audio/sdl_audio.h"
#include "platform/input/input.h"
#include "platform/log/log.h"

namespace platform {

namespace {

// Engine key code of an SDL key, or -1 for keys the game does not read.
int KeyCode(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_LEFT:
      return keys::Left;
    case SDLK_RIGHT:
      return keys::Right;
    case SDLK_UP:
      return keys::Up;
    case SDLK_DOWN:
      return keys::DownArrow;
    case SDLK_KP_ENTER:
      return keys::Return;
    default:
      break;
  }
  // SDL's codes of printable keys, Backspace, Tab, Return, Escape and Delete are their
  // (lower-case) ASCII codes already.
  if (sym >= 'A' && sym <= 'Z') return sym - 'A' + 'a';
  // Arrows, function keys and the keypad have SDL codes far above 127, so those not named in the
  // switch end as -1.
  if (sym > 0 && sym < 128) return sym;
  return -1;
}

// Held keys repeat; only editing and moving keys should act on repeats.
bool Repeats(int key) {
  return key == keys::Backspace || key == keys::Delete || key == keys::Left || key == keys::Right ||
         key == keys::Up || key == keys::DownArrow;
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Create(const SdlBackendOptions& options) {
  std::unique_ptr<SdlBackend> backend(new SdlBackend());
  // A backend that opened halfway is destroyed here; the destructor releases just the parts that
  // were made.
  if (!backend->Open(options)) return nullptr;
  return backend;
}

bool SdlBackend::Open(const SdlBackendOptions& options) {
  // A window presents in step with the display where it can; the app's frame pacer covers
  // displays without vsync (Xvfb), so that an idle screen never spins.
  SDL_SetHint(SDL_HINT_RENDER_VSYNC, options.vsync && !options.offscreen ? "1" : "0");
  // Hints come before the renderer and its textures, because SDL reads them when those are
  // created.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  if (options.offscreen) {
    // A surface and the software renderer need no video driver at all.
    if (SDL_Init(0) != 0) {
      log::ErrorF("Cannot start SDL: {}", SDL_GetError());
      return false;
    }
    // Set right after SDL_Init, so that a failure further down still leads to SDL_Quit.
    sdlStarted_ = true;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(options.offscreenSize.x),
                                              static_cast<int>(options.offscreenSize.y), 32,
                                              SDL_PIXELFORMAT_RGBA32);
    // The renderer draws straight into surface_, which is what ReadPixel and SavePng read back.
    if (surface_) sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
      log::ErrorF("Cannot make the offscreen surface: {}", SDL_GetError());
      return false;
    }
    software_ = true;
  } else {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      log::ErrorF("Cannot start SDL video: {}", SDL_GetError());
      return false;
    }
    sdlStarted_ = true;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, static_cast<int>(options.windowSize.x),
                               static_cast<int>(options.windowSize.y),
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
      log::ErrorF("Cannot open the window: {}", SDL_GetError());
      return false;
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (!options.softwareRenderer) {
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
      if (!sdlRenderer_) log::InfoF("No GPU renderer ({}); drawing in software", SDL_GetError());
    }
    // Reached when software was asked for or the GPU renderer failed; only a failure here as well
    // makes Open fail.
    if (!sdlRenderer_)
      sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
    if (!sdlRenderer_) {
      log::ErrorF("Cannot make a renderer: {}", SDL_GetError());
      return false;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer_, &info) == 0) {
      // Taken from the renderer SDL actually made, not from the options.
      software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
      log::InfoF("SDL window on {} with the {} renderer", SDL_GetCurrentVideoDriver(), info.name);
    }
    // SDL starts with text input on; the IME should show only for a text field.
    SDL_StopTextInput();
    // Rumble is optional: no failure here stops Open. The search ends at the first device that
    // supports it and accepts the init that SDL_HapticRumblePlay needs; the others are closed
    // again.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) {
      for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0)
          haptic_ = h;
        else if (h)
          SDL_HapticClose(h);
      }
    }
  }
  imageStarted_ = (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0;
  // Only logged: the backend opens without PNG support too.
  if (!imageStarted_) log::ErrorF("Cannot start SDL_image: {}", IMG_GetError());
  renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, options.assetsRoot,
                                            ChooseFont(options.font, options.fonts), options.fonts,
                                            !options.offscreen, options.rasterWorkers);
  if (surface_) renderer_->SetTargetFormat(surface_->format->format);
  // A window's sound device opens in the background: probing the drivers (and, without a
  // sound card, giving up on ALSA) must not hold back the first frame.
  audio_ = std::make_unique<SdlAudio>(
      options.assetsRoot, options.offscreen,
      options.offscreen ? SdlAudio::Opening::Now : SdlAudio::Opening::Background);
  // Comes after renderer_ is made, because UpdateLayout passes the viewport on only when there is
  // a renderer.
  UpdateLayout();
  return true;
}

SdlBackend::~SdlBackend() {
  // Goes from the top down: our renderer and audio first, then the SDL renderer, then the surface
  // or window it draws to, and SDL itself last.
  renderer_.reset();
  audio_.reset();
  if (haptic_) SDL_HapticClose(haptic_);
  if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
  if (imageStarted_) IMG_Quit();
  if (sdlStarted_) SDL_Quit();
}

RenderBackend& SdlBackend::Renderer() { return *renderer_; }

double SdlBackend::RefreshRate() const {
  SDL_DisplayMode mode;
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : -1;
  // SDL reports a rate of 0 when it does not know it; that, an error and offscreen mode all fall
  // back to 60.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}
AudioBackend& SdlBackend::Audio() { return *audio_; }

void SdlBackend::UpdateLayout() {
  int ow = 0, oh = 0;
  // The output is measured in pixels while the window may be in larger units on a high-DPI
  // display: a 540×960 window with a 1080×1920 output gives a scale of 2 both ways.
  SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh);
  if (window_) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    // A window without area keeps the last scale instead of dividing by zero.
    if (ww > 0 && wh > 0)
      outputScale_ = {static_cast<float>(ow) / static_cast<float>(ww),
                      static_cast<float>(oh) / static_cast<float>(wh)};
  }
  box_ = Letterbox::Fit({static_cast<float>(ow), static_cast<float>(oh)});
  if (renderer_) renderer_->SetViewport(box_.viewport);
}

Vec2 SdlBackend::WindowToViewport(float x, float y) const {
  // Events come in window units but the box is in output pixels, so the scale goes first: at scale
  // 2, (270, 480) becomes (540, 960).
  return box_.WindowToViewport({x * outputScale_.x, y * outputScale_.y});
}

void SdlBackend::HandleEvent(const SDL_Event& ev, Input& input) {
  switch (ev.type) {
    case SDL_QUIT:
      input.RequestQuit();
      break;
    case SDL_WINDOWEVENT:
      if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          ev.window.event == SDL_WINDOWEVENT_RESIZED)
        UpdateLayout();
      else if (ev.window.event == SDL_WINDOWEVENT_CLOSE)
        input.RequestQuit();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events too; their mouse copies would double every tap.
      if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
      // The second value is the pointer's number: 0 for the mouse, 1 for the finger, whatever id
      // SDL gave it.
      input.PushPointer(
          {ev.type == SDL_MOUSEBUTTONDOWN ? PointerInput::Down : PointerInput::Up, 0,
           WindowToViewport(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y))});
      break;
    case SDL_MOUSEMOTION:
      if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
      input.PushPointer(
          {PointerInput::Move, 0,
           WindowToViewport(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const int64_t id = static_cast<int64_t>(ev.tfinger.fingerId);
      if (ev.type == SDL_FINGERDOWN) {
        if (finger_ >= 0) break;  // only the first finger steers
        finger_ = id;
      } else if (id != finger_) {
        break;
      }
      int ww = 0, wh = 0;
      if (window_) SDL_GetWindowSize(window_, &ww, &wh);
      // Finger positions are fractions of the window, so they are brought to window units first
      // and then take the mouse's path: 0.25 of a width of 540 is 135.
      const Vec2 pos = WindowToViewport(ev.tfinger.x * static_cast<float>(ww),
                                        ev.tfinger.y * static_cast<float>(wh));
      const auto kind = ev.type == SDL_FINGERDOWN ? PointerInput::Down
                        : ev.type == SDL_FINGERUP ? PointerInput::Up
                                                  : PointerInput::Move;
      input.PushPointer({kind, 1, pos});
      if (ev.type == SDL_FINGERUP) finger_ = -1;
      break;
    }
    case SDL_KEYDOWN: {
      const int key = KeyCode(ev.key.keysym.sym);
      // A held letter counts as one key press, while its repeated characters still arrive as
      // SDL_TEXTINPUT.
      if (key >= 0 && (!ev.key.repeat || Repeats(key))) input.PushKeyDown(key);
      break;
    }
    case SDL_TEXTINPUT:
      input.PushText(ev.text.text);
      // Committed text replaces what was being composed, so the composition is cleared or it would
      // show beside it.
      input.SetComposition("");
      break;
    case SDL_TEXTEDITING:
      input.SetComposition(ev.edit.text);
      break;
    default:
      break;
  }
}

void SdlBackend::PollEvents(Input& input) {
  // Stands before the window check, so the audio is updated offscreen too.
  audio_->Update();
  if (!window_) return;  // offscreen: input comes from a script, if at all
  SDL_Event ev;
  while (SDL_PollEvent(&ev)) HandleEvent(ev, input);
}

void SdlBackend::Vibrate() {
  // Counts requests, whether or not a device rumbled. Without a device, or when it refuses, the
  // picture shakes instead.
  ++vibrations_;
  if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.6f, 120) == 0) return;
  renderer_->Shake();
}

bool SdlBackend::OpenUrl(const std::string& url) {
  // The desktop's own handler (xdg-open, the default browser) opens it.
  if (SDL_OpenURL(url.c_str()) == 0) return true;
  log::Error(std::string("Cannot open a link in the browser: ") + SDL_GetError());
  return false;
}

void SdlBackend::SetTextInput(bool on) {
  if (!window_) return;
  if (on)
    SDL_StartTextInput();
  else
    SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
  // A canvas brings up no keyboard on a phone: the page focuses a hidden field for it.
  EM_ASM(
      {
        if (Module.floorboundTextInput) Module.floorboundTextInput($0);
      },
      on ? 1 : 0);
#endif
}

std::optional<Color> SdlBackend::ReadPixel(Vec2 screen) const {
  if (!surface_) return std::nullopt;
  const int x = static_cast<int>(box_.viewport.x + std::floor(screen.x));
  // The screen's y runs up from the viewport's bottom and the surface's rows run down: in a 1920
  // high viewport at the top of the surface, y 0.5 is row 1919.
  const int y = static_cast<int>(box_.viewport.y + box_.viewport.h - 1 - std::floor(screen.y));
  // The limit is the surface, not the viewport, so a point on a black bar still gives a colour.
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return std::nullopt;
  if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
  const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
  Uint32 pixel = 0;
  // Four bytes per pixel holds because Open makes the surface as RGBA32.
  SDL_memcpy(&pixel, row + x * 4, 4);
  if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(pixel, surface_->format, &r, &g, &b, &a);
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

bool SdlBackend::SavePng(const std::filesystem::path& file) const {
  if (!surface_) {
    log::Error("Screenshots are taken offscreen only");
    return false;
  }
  if (file.has_parent_path()) {
    std::error_code ec;
    // The error is dropped because a missing folder makes the write below fail, and that is
    // logged.
    std::filesystem::create_directories(file.parent_path(), ec);
  }
  // Saves the whole surface, bars included.
  if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
    log::ErrorF("Cannot write {}: {}", file.string(), IMG_GetError());
    return false;
  }
  return true;
}

}  // namespace platform
