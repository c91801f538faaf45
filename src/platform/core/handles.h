#pragma once

#include "platform/core/object_table.h"

namespace platform {

class Element;
class Component;

/// A generation-checked reference to an element. Resolves to null once the element is gone,
/// so it is safe to keep across frames, in tasks, tweens and stored callbacks.
class ElementRef {
 public:
  ElementRef() = default;
  ElementRef(std::nullptr_t) {}
  ElementRef(const Element* e);  // NOLINT: implicit from a live element on purpose

  Element* Get() const { return static_cast<Element*>(ObjectTable::Get().Resolve(id_)); }
  Element* operator->() const { return Get(); }
  Element& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  bool operator==(const ElementRef& o) const { return id_ == o.id_; }

 private:
  ObjectId id_;
};

/// A generation-checked reference to a component of type T.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const T* c);  // NOLINT: implicit on purpose

  T* Get() const {
    return static_cast<T*>(static_cast<Component*>(ObjectTable::Get().Resolve(id_)));
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  ObjectId Id() const { return id_; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }

 private:
  ObjectId id_;
};

}  // namespace platform
