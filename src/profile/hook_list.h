#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

/// Named callbacks run in the order they were first set. Setting a name again replaces its
/// callback, so a module may register on every start-up without piling up copies.
template <class... Args>
class HookList {
 public:
  using Hook = std::function<void(Args...)>;

  void Set(std::string name, Hook hook) {
    for (auto& [n, h] : hooks_) {
      if (n == name) {
        h = std::move(hook);
        return;
      }
    }
    hooks_.emplace_back(std::move(name), std::move(hook));
  }
  void Remove(std::string_view name) {
    std::erase_if(hooks_, [name](const auto& entry) { return entry.first == name; });
  }
  /// Runs every hook (over a copy, so a hook may change the list).
  void Run(Args... args) const {
    const auto hooks = hooks_;
    for (const auto& entry : hooks)
      if (entry.second) entry.second(args...);
  }
  size_t Size() const { return hooks_.size(); }

 private:
  std::vector<std::pair<std::string, Hook>> hooks_;
};

}  // namespace game
