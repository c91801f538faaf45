/*
 * Runs a component's lifecycle hooks and keeps the flags that say which have run. The Run methods
 * set their flag first and then call the virtual hook through a wrapper that logs exceptions.
 * Enabling a component inside a live, active element wakes it, registers it for updates and
 * notifies it. Sequences are owned by id, so cancelling by that id ends them.
 */
#include "platform/core/component.h"

#include <exception>
#include <string>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/log/log.h"

namespace platform {

namespace {
// A failing hook ends that hook only; the engine logs it and goes on with the frame.
template <class F>
void Guarded(const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    log::Error(std::string("Unhandled error in ") + hook + ": " + e.what());
  } catch (...) {
    log::Error(std::string("Unhandled error in ") + hook);
  }
}
}  // namespace

Component::Component() { id_ = ObjectTable::Get().Add(this); }

Component::~Component() {
  // The engine may already be gone when a component dies, hence the null check.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Tasks().CancelOwner(id_);
  ObjectTable::Get().Remove(id_);
}

Engine& Component::GetEngine() const { return Engine::Current(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!element_ || !element_->IsLive() || !element_->ActiveInHierarchy()) return;
  if (enabled) {
    if (!awoken_) RunAwake();
    if (!enableNotified_) RunEnable();
  } else if (enableNotified_) {
    RunDisable();
  }
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && !destroyed_ && element_ && element_->ActiveInHierarchy();
}

void Component::RunAwake() {
  // The flag is set before the hook runs, so an Awake that throws or re-enters is not called
  // twice.
  if (awoken_) return;
  awoken_ = true;
  Guarded("Awake", [&] { Awake(); });
}

void Component::RunEnable() {
  enableNotified_ = true;
  if (Engine* engine = Engine::CurrentOrNull()) engine->RegisterUpdate(this);
  Guarded("OnEnable", [&] { OnEnable(); });
}

void Component::RunDisable() {
  enableNotified_ = false;
  Guarded("OnDisable", [&] { OnDisable(); });
}

void Component::RunStart() {
  if (started_) return;
  started_ = true;
  Guarded("Start", [&] { Start(); });
}

void Component::RunUpdate() {
  Guarded("Update", [&] { Update(); });
}

void Component::RunDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // Cancelling comes after OnDestroy, so a sequence started inside that hook is ended too.
  Guarded("OnDestroy", [&] { OnDestroy(); });
  // A sequence must never resume against a component that has gone.
  if (Engine* engine = Engine::CurrentOrNull()) engine->Tasks().CancelOwner(id_);
}

void Component::StartTask(Task task) { GetEngine().Tasks().Start(id_, std::move(task)); }

void Component::StopAllTasks() { GetEngine().Tasks().CancelOwner(id_); }

}  // namespace platform
