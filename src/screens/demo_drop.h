#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace game {

/// The demo screen's draggable piece: it follows the pointer while dragged; dropped on
/// `target` it stays there and stores `key` = "1" (and shows `doneText` on `status`),
/// dropped anywhere else it goes back to where it was.
class DemoDrop : public platform::Component {
 public:
  platform::ElementRef target;
  platform::ElementRef status;  ///< a label; optional
  std::string key = "demo_drop";
  std::string doneText;

  bool Dropped() const { return dropped_; }

  unsigned PointerHandlers() const override {
    return platform::kBeginDrag | platform::kDrag | platform::kEndDrag;
  }
  void OnBeginDrag(platform::PointerEventData& data) override;
  void OnDrag(platform::PointerEventData& data) override;
  void OnEndDrag(platform::PointerEventData& data) override;

  static void Reflect(platform::TypeBuilder<DemoDrop>& t);

 private:
  platform::Vec3 home_;
  platform::Vec2 grab_;  // from the pointer to the piece's pivot, so the piece does not jump
  bool dropped_ = false;
};

}  // namespace game
