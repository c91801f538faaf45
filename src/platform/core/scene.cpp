/*
 * Keeps the root elements of one scene in order and hands them in and out by ownership. A root has
 * its scene pointer set while it is in the list and cleared when it is taken or released. Once the
 * scene is live, AddRoot wakes active newcomers itself; before that, waking is left to Activate.
 */
#include "platform/core/scene.h"

#include <algorithm>

namespace platform {

Scene::~Scene() {
  // Children go last-first so that indices of the ones still alive stay meaningful.
  while (!roots_.empty()) roots_.pop_back();
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // A component's Awake may move its element elsewhere (kept alive across loads): wake the
  // roots the scene had, each only while it is still here.
  std::vector<ElementRef> roots;
  for (const auto& r : roots_) roots.push_back(r.get());
  for (const ElementRef& r : roots)
    if (Element* e = r.Get(); e && e->GetScene() == this && e->ActiveSelf())
      e->PropagateActivation(true);
}

// A negative index, or one past the last root, appends. Waking comes last because Awake may look
// the element up or move it, which needs it in the list already.
Element* Scene::AddRoot(std::unique_ptr<Element> root, int index) {
  Element* e = root.get();
  e->SetSceneForRoot(this);
  if (index < 0 || index >= static_cast<int>(roots_.size()))
    roots_.push_back(std::move(root));
  else
    roots_.insert(roots_.begin() + index, std::move(root));
  if (live_ && e->ActiveSelf()) e->PropagateActivation(true);
  return e;
}

std::unique_ptr<Element> Scene::TakeRoot(Element* root) {
  for (auto it = roots_.begin(); it != roots_.end(); ++it) {
    if (it->get() != root) continue;
    std::unique_ptr<Element> out = std::move(*it);
    roots_.erase(it);
    out->SetSceneForRoot(nullptr);
    return out;
  }
  return nullptr;
}

Element* Scene::Find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // Roots may share a name, so a path that fails under one goes on to the next.
  for (const auto& r : roots_) {
    if (r->Name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Element* e = r->Find(path.substr(slash + 1))) return e;
  }
  return nullptr;
}

int Scene::RootIndex(const Element* root) const {
  for (size_t i = 0; i < roots_.size(); ++i)
    if (roots_[i].get() == root) return static_cast<int>(i);
  return -1;
}

void Scene::SetRootIndex(Element* root, int index) {
  auto taken = TakeRoot(root);
  if (!taken) return;
  taken->SetSceneForRoot(this);
  // The root is already out of the list here, so with three roots an index of 5 becomes 2, the
  // end.
  index = std::clamp(index, 0, static_cast<int>(roots_.size()));
  roots_.insert(roots_.begin() + index, std::move(taken));
}

std::vector<std::unique_ptr<Element>> Scene::ReleaseRoots() {
  auto out = std::move(roots_);
  roots_.clear();
  for (auto& r : out) r->SetSceneForRoot(nullptr);
  return out;
}

}  // namespace platform
