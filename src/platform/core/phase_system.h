#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

/// Steps every enabled component of type T in one frame phase (skeletons, particles): the
/// components enrol when enabled and the hook is installed on the running engine at first
/// use. Stale entries (destroyed or disabled components) drop out during the step.
template <class T>
class PhaseSystem {
 public:
  explicit PhaseSystem(FramePhase phase) : phase_(phase) {}

  void Enrol(T* component) {
    Engine& engine = Engine::Current();
    if (serial_ != engine.Serial()) {
      // A new engine (tests make one per case): start over on it.
      serial_ = engine.Serial();
      ids_.clear();
      engine.AddPhaseHook(phase_, [this](float dt) { Step(dt); });
    }
    if (std::find(ids_.begin(), ids_.end(), component->Id()) == ids_.end())
      ids_.push_back(component->Id());
  }

 private:
  void Step(float dt) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine || engine->Serial() != serial_) return;
    size_t keep = 0;
    const size_t n = ids_.size();
    for (size_t i = 0; i < n; ++i) {
      auto* c = static_cast<T*>(static_cast<Component*>(ObjectTable::Get().Resolve(ids_[i])));
      if (!c || !c->EnableNotified()) continue;  // re-enrols on its next enable
      ids_[keep++] = ids_[i];
      if (c->IsActiveAndEnabled()) c->Step(dt);
    }
    // Entries enrolled during the step were appended after n.
    ids_.erase(ids_.begin() + static_cast<std::ptrdiff_t>(keep),
               ids_.begin() + static_cast<std::ptrdiff_t>(n));
  }

  FramePhase phase_;
  uint64_t serial_ = 0;
  std::vector<ObjectId> ids_;
};

}  // namespace platform
