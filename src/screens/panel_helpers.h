#pragma once

// Small look-ups shared by the home screen's panels: they find their controls by child path
// and redraw them wholesale on every refresh.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/element.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "screens/audio_helper.h"

namespace game::panel {

inline platform::Element* At(const platform::Element* root, std::string_view path) {
  return root ? root->Find(path) : nullptr;
}

inline platform::Label* LabelAt(const platform::Element* root, std::string_view path) {
  platform::Element* e = At(root, path);
  return e ? e->GetComponent<platform::Label>() : nullptr;
}

inline platform::Image* ImageAt(const platform::Element* root, std::string_view path) {
  platform::Element* e = At(root, path);
  return e ? e->GetComponent<platform::Image>() : nullptr;
}

inline platform::Button* ButtonAt(const platform::Element* root, std::string_view path) {
  platform::Element* e = At(root, path);
  return e ? e->GetComponent<platform::Button>() : nullptr;
}

inline void SetText(const platform::Element* root, std::string_view path, std::string text) {
  if (platform::Label* label = LabelAt(root, path)) label->SetText(std::move(text));
}

inline void Show(const platform::Element* root, std::string_view path, bool shown) {
  if (platform::Element* e = At(root, path)) e->SetActive(shown);
}

inline void SetFill(const platform::Element* root, std::string_view path, float fill) {
  if (platform::Image* image = ImageAt(root, path)) image->fillAmount = fill;
}

/// Progress over a target as a bar fill: a full bar from the target upward.
inline float FillOf(int64_t value, int64_t target) {
  if (target <= 0) return 1;
  const float k = static_cast<float>(value) / static_cast<float>(target);
  return k < 0 ? 0 : k > 1 ? 1 : k;
}

/// Replaces the handlers a refresh added before, so that a press runs exactly one.
inline void Rebind(platform::Button* button, std::function<void()> handler) {
  if (!button) return;
  button->RemoveAllListeners();
  button->AddListener(std::move(handler));
}

/// The button sound, when the audio component exists (it does on every real screen).
inline void PlayClick() {
  if (AudioHelper* audio = AudioHelper::Instance()) audio->PlaySfx();
}

}  // namespace game::panel
