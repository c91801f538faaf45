#pragma once

#include <exception>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/scene.h"

namespace platform {

class Engine;
/// The document of an asynchronous load while it is read.
struct ScreenDocumentRead;

/// An asynchronous screen load: its document is read (off the frame thread when the engine
/// has threaded loads, else as a step of the frame loop), the screen is built and its
/// pictures and texts prepared ahead by the backend (rasterised on worker threads where it
/// has them), and it is held back until `SetAllowActivation(true)`; then it replaces the
/// active screen. A load that fails ends the run (Engine::Fail): the game cannot go on
/// without its screen.
class AsyncScreenLoad {
 public:
  /// 0 to 0.9 while loading (reading, then preparing: a loading bar counts both), 0.9 while
  /// held back, 1 once the screen is active.
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  /// The document could not be read or the screen not built; Error() says why.
  bool IsFailed() const { return failed_; }
  const std::string& Error() const { return error_; }
  bool AllowActivation() const { return allowActivation_; }
  void SetAllowActivation(bool allow) { allowActivation_ = allow; }
  int Index() const { return index_; }

 private:
  friend class ScreenManager;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  bool failed_ = false;
  std::string error_;
  std::shared_ptr<ScreenDocumentRead> document_;
  std::unique_ptr<Scene> built_;  // built and being prepared, not active yet
  int preparing_ = 0;             // preparations the backend had pending when they were asked
};

/// Screens by number, built from design documents. A load replaces the active screen as a
/// whole between frames; elements marked with `KeepAlive` survive. The searches look at the
/// active screen only, hidden elements included.
class ScreenManager {
 public:
  ScreenManager(Engine& engine, std::vector<std::string> screens);
  ~ScreenManager();

  void SetScreens(std::vector<std::string> screens) { screens_ = std::move(screens); }
  size_t ScreenCount() const { return screens_.size(); }
  const std::string& ScreenDocument(int index) const;

  /// Replaces the active screen with screen `index` in this frame's screen-change phase; a
  /// screen that cannot be built there ends the run (Engine::Fail).
  void Load(int index);
  /// Builds screen `index` now, outside the frame (start-up, tests).
  void LoadNow(int index);
  /// Starts an asynchronous load; the screen replaces the active one once allowed.
  std::shared_ptr<AsyncScreenLoad> LoadAsync(int index);
  /// Replaces the active screen by a tree built elsewhere (tests, tools).
  void SetActive(std::unique_ptr<Scene> scene);

  /// The same loads by a game's enumeration of its screens, whose values are the numbers.
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void Load(E screen) {
    Load(static_cast<int>(screen));
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  void LoadNow(E screen) {
    LoadNow(static_cast<int>(screen));
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  std::shared_ptr<AsyncScreenLoad> LoadAsync(E screen) {
    return LoadAsync(static_cast<int>(screen));
  }

  Scene* Active() const { return active_.get(); }
  int ActiveIndex() const { return active_ ? active_->Index() : -1; }
  Scene& Persistent() { return *persistent_; }
  /// Keeps `element` (made a root if it is not one) alive across screen loads.
  void KeepAlive(Element* element);

  template <class T>
  std::vector<T*> FindAll() const {
    return active_ ? active_->FindAll<T>() : std::vector<T*>{};
  }
  template <class T>
  T* FindFirst() const {
    auto all = FindAll<T>();
    return all.empty() ? nullptr : all.front();
  }
  /// A root of the active screen by name, or a path through it ("Canvas/Title").
  Element* Find(std::string_view path) const { return active_ ? active_->Find(path) : nullptr; }

  /// Screen-change phase.
  void ApplyPending();
  void Shutdown();

 private:
  void Failed(int index, const std::exception& e);
  void Replace(std::unique_ptr<Scene> next);

  Engine& engine_;
  std::vector<std::string> screens_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  int pending_ = -1;
  std::vector<std::shared_ptr<AsyncScreenLoad>> async_;
};

}  // namespace platform
