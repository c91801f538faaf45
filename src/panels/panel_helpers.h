#pragma once

// The one way the panels of every screen reach their controls: by child path from an element,
// every look-up null-safe (a design without the control draws the rest), and redrawn wholesale
// on every refresh. The click sound is AudioHelper::Click(); the frame a panel opens in is
// PanelFrame.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/element.h"
#include "platform/design/assets.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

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

/// The first label on or under `e`, hidden ones included, shows `text`.
inline void SetFirstLabel(const platform::Element* e, std::string text) {
  if (!e) return;
  if (auto* label = e->GetComponentInChildren<platform::Label>(true)) label->text = std::move(text);
}

inline void Show(platform::Element* e, bool shown) {
  if (e) e->SetActive(shown);
}

inline void Show(const platform::ElementRef& e, bool shown) { Show(e.Get(), shown); }

inline void Show(const platform::Element* root, std::string_view path, bool shown) {
  Show(At(root, path), shown);
}

/// The image on `e` gets `picture` (an empty one leaves it without a picture).
inline void SetPicture(const platform::Element* e, const platform::PictureRef& picture) {
  if (auto* image = e ? e->GetComponent<platform::Image>() : nullptr) image->picture = picture;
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

/// The first element named `name` on or under `root` (hidden ones included) that carries a
/// T, optionally only one whose parent is named `parentName`; null when there is none.
template <class T>
T* FirstNamed(platform::Element* root, std::string_view name,
              std::string_view parentName = std::string_view()) {
  if (!root) return nullptr;
  if (root->Name() == name &&
      (parentName.empty() || (root->Parent() && root->Parent()->Name() == parentName)))
    if (T* c = root->GetComponent<T>()) return c;
  for (const auto& child : root->Children())
    if (T* c = FirstNamed<T>(child.get(), name, parentName)) return c;
  return nullptr;
}

}  // namespace game::panel
