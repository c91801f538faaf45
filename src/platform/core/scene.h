#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/element.h"

namespace platform {

/// A set of root elements: the active screen, or the elements kept alive across screen loads.
class Scene {
 public:
  Scene(std::string name, int index) : name_(std::move(name)), index_(index) {}
  ~Scene();

  const std::string& Name() const { return name_; }
  int Index() const { return index_; }
  bool Live() const { return live_; }
  /// Makes the scene live and wakes the components of its active elements.
  void Activate();

  Element* AddRoot(std::unique_ptr<Element> root, int index = -1);
  std::unique_ptr<Element> TakeRoot(Element* root);
  const std::vector<std::unique_ptr<Element>>& Roots() const { return roots_; }
  /// Root by name, or a path whose first part names a root ("Canvas/Title").
  Element* Find(std::string_view path) const;
  int RootIndex(const Element* root) const;
  void SetRootIndex(Element* root, int index);

  /// Every component of type T, inactive ones included: roots in order, each element before
  /// its children.
  template <class T>
  std::vector<T*> FindAll() const {
    std::vector<T*> out;
    for (const auto& r : roots_) r->CollectComponents<T>(out, true);
    return out;
  }

  /// Moves every root out (used when a screen is replaced).
  std::vector<std::unique_ptr<Element>> ReleaseRoots();

 private:
  std::string name_;
  int index_;
  bool live_ = false;
  std::vector<std::unique_ptr<Element>> roots_;
};

}  // namespace platform
