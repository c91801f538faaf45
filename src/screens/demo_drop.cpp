/*
 * Moves a piece with the pointer and settles it on release. OnBeginDrag records the start position
 * and the grip offset that OnDrag and OnEndDrag rely on, so it has to run first. A miss restores
 * the start position; a hit stores the key and updates the status label.
 */
#include "screens/demo_drop.h"

#include <algorithm>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/render/renderer.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/label.h"

namespace game {

using platform::PointerEventData;
using platform::Vec3;

void DemoDrop::OnBeginDrag(PointerEventData& data) {
  // On an overlay canvas, world positions are screen pixels, like the pointer's.
  home_ = GetElement()->WorldPosition();
  // Piece at (100, 50), pressed at (110, 45): the offset is (-10, 5), so a pointer at (210, 145)
  // puts the piece at (200, 150).
  grab_ = home_.XY() - data.pressPosition;
}

void DemoDrop::OnDrag(PointerEventData& data) {
  GetElement()->SetWorldPosition(Vec3(data.position + grab_, home_.z));
}

void DemoDrop::OnEndDrag(PointerEventData& data) {
  platform::Element* goal = target.Get();
  // The whole hit list is searched, since the dragged piece itself may lie above the target.
  const auto under = GetEngine().GetRenderer().RaycastAll(data.position);
  // An unset target counts as a miss.
  if (!goal || std::find(under.begin(), under.end(), goal) == under.end()) {
    GetElement()->SetWorldPosition(home_);
    return;
  }
  GetElement()->SetWorldPosition(Vec3(goal->WorldPosition().XY(), home_.z));
  dropped_ = true;
  (void)GetEngine().Store().Set(key, "1");  // a refused write is logged by the store
  platform::log::InfoF("Demo piece dropped on {}", goal->Name());
  if (platform::Element* s = status.Get())
    if (auto* label = s->GetComponent<platform::Label>(); label && !doneText.empty())
      label->SetText(doneText);
}

void DemoDrop::Reflect(platform::TypeBuilder<DemoDrop>& t) {
  t.Field("target", &DemoDrop::target)
      .Field("status", &DemoDrop::status)
      .Field("key", &DemoDrop::key)
      .Field("doneText", &DemoDrop::doneText);
}

}  // namespace game
