#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace platform {

/// Runs its click handlers when clicked: the ones bound in the design first, then those added
/// at run time. `RemoveAllListeners` removes only the latter, so a panel can rebind a button
/// on every refresh and a press still runs one handler of its own.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<PersistentCall> onClick;

  void AddListener(std::function<void()> handler) { listeners_.push_back(std::move(handler)); }
  void RemoveAllListeners() { listeners_.clear(); }
  size_t ListenerCount() const { return listeners_.size(); }
  bool Interactable() const { return interactable; }
  void SetInteractable(bool v) { interactable = v; }

  /// What a click does: nothing while not interactable.
  void Click();
  bool Pressed() const { return pressed_; }

  unsigned PointerHandlers() const override { return kPointerDown | kPointerUp | kPointerClick; }
  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerClick(PointerEventData&) override { Click(); }

  static void Reflect(TypeBuilder<Button>& t);

 private:
  std::vector<std::function<void()>> listeners_;
  bool pressed_ = false;
  Vec3 restScale_{1, 1, 1};
};

}  // namespace platform
