/*
 * Implements the element tree: ownership of children and components, activation, and layout
 * derived from anchors and pivots. A parent owns its children, and just the root of a tree points
 * to a scene, so liveness is found by climbing to the root. Operations that can change activity
 * compare or test the live and active state, then PropagateActivation runs the hooks down the
 * subtree. World values are computed from the parent chain on demand, with nothing cached.
 * Destroying an element or removing a component is queued with the engine.
 */
#include "platform/core/element.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace platform {

ElementRef::ElementRef(const Element* e) : id_(e ? e->Id() : ObjectId{}) {}

Element::Element(std::string name) : name_(std::move(name)) { id_ = ObjectTable::Get().Add(this); }

// Each child's own destructor runs its hooks when it is popped, last child first, after this
// element's hooks have finished.
Element::~Element() {
  // Hooks first, while the whole subtree still exists; then children; then components.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->EnableNotified()) c->RunDisable();
    if (c->Awoken()) c->RunDestroy();
  }
  ObjectTable::Get().Remove(id_);
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

bool Element::ActiveInHierarchy() const {
  for (const Element* e = this; e; e = e->parent_)
    if (!e->active_) return false;
  return true;
}

Element* Element::Root() {
  Element* e = this;
  while (e->parent_) e = e->parent_;
  return e;
}

Scene* Element::GetScene() const {
  const Element* e = this;
  while (e->parent_) e = e->parent_;
  return e->scene_;
}

bool Element::IsLive() const {
  Scene* s = GetScene();
  return s && s->Live();
}

void Element::SetActive(bool active) {
  if (active_ == active) return;
  // An element under an inactive parent has the same state before and after, so just its flag
  // changes and no hook runs.
  const bool before = IsLive() && ActiveInHierarchy();
  active_ = active;
  const bool after = IsLive() && ActiveInHierarchy();
  if (before != after) PropagateActivation(after);
}

void Element::PropagateActivation(bool nowActive) {
  if (nowActive) {
    // The loop goes by index and re-reads the size, because a hook may add components and
    // reallocate the vector.
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // Awake comes before the enabled check, so a disabled component is still woken with its
      // element.
      if (!c->Awoken()) c->RunAwake();
      if (!active_ || !c->GetElement()) return;  // Awake switched the element off
      if (c->Enabled() && !c->EnableNotified()) c->RunEnable();
    }
    // Awake may re-parent a child (or this element): wake the children it had, each only
    // while it is still one of them.
    std::vector<ElementRef> children;
    // The references hold ids rather than pointers, so a child destroyed by a hook resolves to
    // null instead of dangling.
    children.reserve(children_.size());
    for (const auto& c : children_) children.push_back(c.get());
    for (const ElementRef& c : children)
      if (Element* e = c.Get(); e && e->parent_ == this && e->active_) e->PropagateActivation(true);
  } else {
    for (size_t i = 0; i < components_.size(); ++i)
      if (components_[i]->EnableNotified()) components_[i]->RunDisable();
    for (size_t i = 0; i < children_.size(); ++i)
      if (children_[i]->active_) children_[i]->PropagateActivation(false);
  }
}

int Element::SiblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i)
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    return -1;
  }
  return scene_ ? scene_->RootIndex(this) : -1;
}

// The index is the final position, since it is clamped after the element has been taken out.
// Moving A to 2 in A, B, C leaves B, C, clamps to 0..2 and gives B, C, A. Negative values mean
// first, too large ones last.
void Element::SetSiblingIndex(int index) {
  if (!parent_) {
    if (scene_) scene_->SetRootIndex(this, index);
    return;
  }
  auto& siblings = parent_->children_;
  const int from = SiblingIndex();
  std::unique_ptr<Element> self = std::move(siblings[static_cast<size_t>(from)]);
  siblings.erase(siblings.begin() + from);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
}

// Walks one name per step and takes the first child that matches. Empty parts and "." are skipped,
// so "a//b" equals "a/b" and an empty path returns this element. A missing name ends the walk with
// null.
Element* Element::Find(std::string_view path) const {
  const Element* e = this;
  while (!path.empty() && e) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Element* next = nullptr;
    for (const auto& c : e->children_)
      if (c->name_ == part) {
        next = c.get();
        break;
      }
    e = next;
  }
  return const_cast<Element*>(e);
}

// An element counts as its own descendant, which SetParent relies on to refuse moving an element
// under itself.
bool Element::IsDescendantOf(const Element* ancestor) const {
  for (const Element* e = this; e; e = e->parent_)
    if (e == ancestor) return true;
  return false;
}

Element* Element::AddChild(std::unique_ptr<Element> child, int index) {
  Element* c = child.get();
  c->parent_ = this;
  // Scene membership now comes through the parent, so the root's pointer must be cleared.
  c->scene_ = nullptr;
  // An index that is negative or past the end appends.
  if (index < 0 || index >= static_cast<int>(children_.size()))
    children_.push_back(std::move(child));
  else
    children_.insert(children_.begin() + index, std::move(child));
  if (c->active_ && IsLive() && ActiveInHierarchy()) c->PropagateActivation(true);
  return c;
}

Element* Element::CreateChild(std::string name) {
  return AddChild(std::make_unique<Element>(std::move(name)));
}

std::unique_ptr<Element> Element::Detach() {
  // OnDisable runs while the element is still in the tree, so hooks can still reach their parent
  // and scene.
  if (IsLive() && ActiveInHierarchy()) PropagateActivation(false);
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->get() != this) continue;
      std::unique_ptr<Element> self = std::move(*it);
      siblings.erase(it);
      parent_ = nullptr;
      return self;
    }
  }
  if (scene_) return scene_->TakeRoot(this);
  return nullptr;
}

void Element::SetParent(Element* parent, bool keepWorldPosition) {
  // Moving an element below its own descendant would make a cycle, and the climbs to the root
  // would never end.
  if (!parent || parent == parent_ || parent->IsDescendantOf(this)) return;
  // World values are read before the move, because afterwards they would be computed through the
  // new parent.
  const Vec3 worldPos = WorldPosition();
  const Vec2 worldScale = WorldScale();
  const float worldRot = WorldMatrix().RotationDegrees();
  const bool before = IsLive() && ActiveInHierarchy();

  // Move without lifecycle calls; only a real change of activity runs them below.
  std::unique_ptr<Element> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
      if (it->get() == this) {
        self = std::move(*it);
        siblings.erase(it);
        break;
      }
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  if (!self) return;
  parent_ = parent;
  scene_ = nullptr;
  parent->children_.push_back(std::move(self));

  if (keepWorldPosition) {
    const Vec2 parentScale = parent->WorldScale();
    // Divides out the new parent's scale: a world scale of 2 under a parent of 4 gives a local
    // 0.5. A parent scale of zero cannot be divided out, so the local scale stays.
    rect_.scale.x = parentScale.x != 0 ? worldScale.x / parentScale.x : rect_.scale.x;
    rect_.scale.y = parentScale.y != 0 ? worldScale.y / parentScale.y : rect_.scale.y;
    rect_.rotation = worldRot - parent->WorldMatrix().RotationDegrees();
    // Position goes last, after scale and rotation are settled, and is converted into the new
    // parent's space.
    SetWorldPosition(worldPos);
  }
  const bool after = IsLive() && ActiveInHierarchy();
  if (before != after) PropagateActivation(after);
}

void Element::Destroy() {
  if (destroying_) return;
  destroying_ = true;
  if (Engine* engine = Engine::CurrentOrNull()) engine->QueueDestroy(this);
}

Component* Element::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The element is attached before Awake so that the hook can already use it. On an inactive
  // element the hooks wait for PropagateActivation.
  c->AttachTo(this);
  components_.push_back(std::move(component));
  if (IsLive() && ActiveInHierarchy()) {
    c->RunAwake();
    if (c->Enabled() && !c->EnableNotified()) c->RunEnable();
  }
  return c;
}

void Element::RemoveComponent(Component* component) {
  if (!component || component->PendingRemoval()) return;
  component->SetPendingRemoval();
  if (Engine* engine = Engine::CurrentOrNull()) engine->QueueRemoveComponent(component);
}

// Hands ownership to the caller without running any hook, or returns null when the component is
// not on this element.
std::unique_ptr<Component> Element::TakeComponent(Component* component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() != component) continue;
    std::unique_ptr<Component> out = std::move(*it);
    components_.erase(it);
    return out;
  }
  return nullptr;
}

// Layout ------------------------------------------------------------------------------------

Vec2 Element::ParentSize() const { return parent_ ? parent_->Size() : Vec2{0, 0}; }

// The anchors span a fraction of the parent and sizeDelta is added to it. With anchors 0 to 1, a
// parent 200 wide and a delta of -20, the width is 180. A root has no parent size, so its size is
// sizeDelta alone.
Vec2 Element::Size() const {
  return rect_.sizeDelta + (rect_.anchorMax - rect_.anchorMin) * ParentSize();
}

void Element::SetSize(Vec2 size) {
  rect_.sizeDelta = size - (rect_.anchorMax - rect_.anchorMin) * ParentSize();
}

// The origin is the pivot: a 100 by 40 element with a centred pivot starts at -50, -20.
platform::Rect Element::LocalRect() const {
  const Vec2 s = Size();
  return {-rect_.pivot.x * s.x, -rect_.pivot.y * s.y, s.x, s.y};
}

// The point from which anchoredPosition is measured, in the parent's pivot-based space. For a
// parent 200 wide with pivot 0.5, the near edge is at -100; anchors 0 to 1 with an own pivot of
// 0.5 pick fraction 0.5, so the result is 0.
Vec2 Element::AnchorReference() const {
  if (!parent_) return {0, 0};
  const Vec2 ps = parent_->Size();
  const Vec2 parentMin = (parent_->rect_.pivot * ps) * -1.0f;
  const Vec2 anchor = rect_.anchorMin + (rect_.anchorMax - rect_.anchorMin) * rect_.pivot;
  return parentMin + anchor * ps;
}

Vec3 Element::LocalPosition() const {
  const Vec2 p = AnchorReference() + rect_.anchoredPosition;
  return {p.x, p.y, rect_.z};
}

void Element::SetLocalPosition(Vec3 position) {
  rect_.anchoredPosition = position.XY() - AnchorReference();
  rect_.z = position.z;
}

Affine2 Element::LocalMatrix() const {
  return Affine2::TRS(LocalPosition().XY(), rect_.rotation, {rect_.scale.x, rect_.scale.y});
}

Affine2 Element::WorldMatrix() const {
  return parent_ ? parent_->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 Element::WorldPosition() const {
  const Affine2 m = WorldMatrix();
  float z = 0;
  // Depth simply adds up along the chain, untouched by scale or rotation.
  for (const Element* e = this; e; e = e->parent_) z += e->rect_.z;
  return {m.tx, m.ty, z};
}

void Element::SetWorldPosition(Vec3 position) {
  Vec2 local = position.XY();
  float parentZ = 0;
  if (parent_) {
    local = parent_->WorldMatrix().Inverse().Apply(local);
    parentZ = parent_->WorldPosition().z;
  }
  // Depth is the remainder after the parent's sum: a wanted 7 under a parent at 5 stores 2.
  SetLocalPosition({local.x, local.y, position.z - parentZ});
}

// Multiplies scales per axis up to the root and ignores rotation, so 2 under 0.5 gives 1.
Vec2 Element::WorldScale() const {
  Vec2 s{1, 1};
  for (const Element* e = this; e; e = e->parent_) s = s * Vec2{e->rect_.scale.x, e->rect_.scale.y};
  return s;
}

}  // namespace platform
