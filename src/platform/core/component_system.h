#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_table.h"

namespace platform {

/// Steps every enabled component of type T once a frame (skeletal animation, particles). The
/// engine owns one per kind and steps it in its phase of RunFrame; a component enrols when it
/// is enabled. Only ids are kept: destroyed and disabled components drop out during the step
/// (a disabled one enrols again on its next enable).
template <class T>
class ComponentSystem {
 public:
  void Enrol(T* component) {
    if (std::find(ids_.begin(), ids_.end(), component->Id()) == ids_.end())
      ids_.push_back(component->Id());
  }

  /// Steps the enrolled components in the order they enrolled. Components enrolled during
  /// the step wait for the next frame.
  void Step(float dt) {
    size_t keep = 0;
    const size_t n = ids_.size();
    for (size_t i = 0; i < n; ++i) {
      auto* c = static_cast<T*>(static_cast<Component*>(ObjectTable::Get().Resolve(ids_[i])));
      if (!c || !c->EnableNotified()) continue;
      ids_[keep++] = ids_[i];
      if (c->IsActiveAndEnabled()) c->Step(dt);
    }
    // Entries enrolled during the step were appended after n.
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(keep),
               ids_.begin() + static_cast<std::ptrdiff_t>(n));
  }

  /// Components enrolled (some may have gone since the last step).
  size_t Size() const { return ids_.size(); }

 private:
  std::vector<ObjectId> ids_;
};

}  // namespace platform
