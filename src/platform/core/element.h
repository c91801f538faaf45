#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/handles.h"
#include "platform/core/math.h"

namespace platform {

class Component;
class Scene;

/// Layout of an element inside its parent's rectangle, as in common UI toolkits: anchors and
/// pivot are fractions of the parent's and own size, the anchored position places the pivot
/// relative to the anchor point, and the size adds to the anchors' stretch.
struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  float z = 0;
  Vec2 sizeDelta{100, 100};
  Vec3 scale{1, 1, 1};
  float rotation = 0;  ///< degrees, counter-clockwise
};

/// A named node of the tree: UI and 2-D scene alike. Owns its children and components.
class Element {
 public:
  explicit Element(std::string name = "Element");
  ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  ObjectId Id() const { return id_; }
  ElementRef Ref() const { return ElementRef(this); }

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// Own active flag; an element takes part only when it and all its ancestors are active.
  bool ActiveSelf() const { return active_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  /// Drawing layer: higher layers draw above lower ones within the same canvas.
  int Layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  Element* Parent() const { return parent_; }
  Element* Root();
  size_t ChildCount() const { return children_.size(); }
  Element* Child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
  }
  const std::vector<std::unique_ptr<Element>>& Children() const { return children_; }
  /// Position among the parent's children (or among the scene's roots), -1 when detached.
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  /// Child by a relative path of names separated by '/', e.g. "ProgressBar/Title".
  /// An empty path is this element.
  Element* Find(std::string_view path) const;
  /// Whether `ancestor` is this element or one of its ancestors.
  bool IsDescendantOf(const Element* ancestor) const;

  /// Adds a child at `index` (-1 = last). If this element is live, the child's components
  /// wake up now.
  Element* AddChild(std::unique_ptr<Element> child, int index = -1);
  Element* CreateChild(std::string name);
  /// Moves this element under `parent` (null: not allowed here; use the scene for roots).
  /// With `keepWorldPosition` the world position, rotation and scale are kept.
  void SetParent(Element* parent, bool keepWorldPosition = true);
  /// Removes this element from its parent or scene without destroying it.
  std::unique_ptr<Element> Detach();

  /// Marks this element for destruction at the end of the frame.
  void Destroy();
  bool IsDestroying() const { return destroying_; }

  // Components ---------------------------------------------------------------------------
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  template <class T>
  T* GetComponent() const;
  /// First T on this element or below it (depth first, the element before its children).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectComponents<T>(out, includeInactive);
    return out;
  }
  template <class T>
  void CollectComponents(std::vector<T*>& out, bool includeInactive) const;
  /// Destroys one component at the end of the frame.
  void RemoveComponent(Component* component);
  /// Engine internal: takes a component out of the element (the destroy queue uses it).
  std::unique_ptr<Component> TakeComponent(Component* component);

  // Layout and transform --------------------------------------------------------------------
  RectTransform& Rect() { return rect_; }
  const RectTransform& Rect() const { return rect_; }
  /// Size of the element's rectangle in its own units.
  Vec2 Size() const;
  /// Sets the size keeping the anchors (the size delta absorbs the difference).
  void SetSize(Vec2 size);
  /// The element's rectangle in its own space (pivot at the origin).
  platform::Rect LocalRect() const;
  /// Position of the pivot in the parent's space (relative to the parent's pivot), plus z.
  Vec3 LocalPosition() const;
  void SetLocalPosition(Vec3 position);
  Affine2 LocalMatrix() const;
  Affine2 WorldMatrix() const;
  Vec3 WorldPosition() const;
  void SetWorldPosition(Vec3 position);
  /// Product of the scales of this element and its ancestors.
  Vec2 WorldScale() const;

  // Engine internals ------------------------------------------------------------------------
  Scene* GetScene() const;  ///< the scene of the root, null when detached
  bool IsLive() const;      ///< in a scene that has been activated
  void SetSceneForRoot(Scene* scene) { scene_ = scene; }
  /// Runs the lifecycle after this subtree became active in a live tree, or inactive.
  void PropagateActivation(bool nowActive);

 private:
  friend class Component;
  Vec2 ParentSize() const;
  Vec2 ParentPivotOffset() const;
  Vec2 AnchorReference() const;
  template <class T>
  T* FindInChildren(bool includeInactive) const;

  ObjectId id_;
  std::string name_;
  bool active_ = true;
  bool destroying_ = false;
  int layer_ = 0;
  Element* parent_ = nullptr;
  Scene* scene_ = nullptr;  // set on roots only
  std::vector<std::unique_ptr<Element>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform rect_;
};

}  // namespace platform

#include "platform/core/component.h"

namespace platform {

template <class T>
T* Element::GetComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
T* Element::FindInChildren(bool includeInactive) const {
  if (!includeInactive && !active_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_)
    if (T* t = child->FindInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
T* Element::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return nullptr;
  return FindInChildren<T>(includeInactive);
}

template <class T>
void Element::CollectComponents(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !active_) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : children_) child->CollectComponents<T>(out, includeInactive);
}

}  // namespace platform
