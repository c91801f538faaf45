#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/math.h"
#include "platform/render/render_backend.h"
#include "platform/text/language.h"

namespace platform {

class Input;

/// What the engine needs of a platform: a screen, its events, drawing, sound and a motor.
/// The SDL window, the offscreen surface and the headless recorder each implement it.
class Backend {
 public:
  virtual ~Backend() = default;
  /// The game's viewport in pixels (the letterboxed 9:16 area of a window).
  virtual Vec2 ScreenSize() const = 0;
  /// Feeds this frame's events into `input`.
  virtual void PollEvents(Input& input) = 0;
  virtual RenderBackend& Renderer() = 0;
  virtual AudioBackend& Audio() = 0;
  /// One short vibration.
  virtual void Vibrate() = 0;
  /// Text entry on (IME shown) or off, for text inputs.
  virtual void SetTextInput(bool /*on*/) {}
  /// Opens `url` in the device's browser; false when that cannot be done here.
  virtual bool OpenUrl(const std::string& /*url*/) { return false; }
  /// The languages the device's user reads, most wanted first, as locale names or BCP 47 tags
  /// ("zh_CN.UTF-8", "en-US"): the environment's unless the platform says otherwise.
  virtual std::vector<std::string> PreferredLocales() const { return EnvironmentLocales(); }
};

}  // namespace platform
