#pragma once

#include "platform/core/handles.h"
#include "platform/core/task.h"
#include "platform/input/pointer_event.h"

namespace platform {

class Element;
class Engine;

/// Behaviour attached to an element. The engine calls the lifecycle hooks:
/// `Awake` once when the element first takes part in a live tree, `OnEnable`/`OnDisable` as it
/// becomes active or inactive, `Start` once before its first `Update`, `Update` every frame
/// while active and enabled, `OnDestroy` when it goes. Timed sequences started with
/// `StartTask` are owned by the component and end with it.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  ObjectId Id() const { return id_; }
  Element* GetElement() const { return element_; }
  Engine& GetEngine() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  /// The pointer events this component wants (bits of PointerHandler).
  virtual unsigned PointerHandlers() const { return 0; }
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) {}
  virtual void OnEndDrag(PointerEventData&) {}
  /// A component may refuse hits on its element; every component of the element must agree.
  virtual bool IsRaycastLocationValid(Vec2 /*screenPosition*/) const { return true; }

  /// Starts a timed sequence owned by this component: it runs at once up to its first wait.
  void StartTask(Task task);
  /// Ends every sequence this component owns, at their suspension points.
  void StopAllTasks();

  // Engine internals ------------------------------------------------------------------------
  void AttachTo(Element* element) { element_ = element; }
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }
  bool EnableNotified() const { return enableNotified_; }
  void RunAwake();
  void RunEnable();
  void RunDisable();
  void RunStart();
  void RunUpdate();
  void RunDestroy();
  bool InUpdateList() const { return inUpdateList_; }
  void SetInUpdateList(bool v) { inUpdateList_ = v; }
  bool PendingRemoval() const { return pendingRemoval_; }
  void SetPendingRemoval() { pendingRemoval_ = true; }

 private:
  ObjectId id_;
  Element* element_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableNotified_ = false;
  bool destroyed_ = false;
  bool inUpdateList_ = false;
  bool pendingRemoval_ = false;
};

template <class T>
Ref<T>::Ref(const T* c) : id_(c ? static_cast<const Component*>(c)->Id() : ObjectId{}) {}

}  // namespace platform
