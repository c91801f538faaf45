#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/frame_order.h"
#include "platform/core/main_thread_queue.h"
#include "platform/core/scheduler.h"
#include "platform/input/input.h"

namespace platform {

class Component;
template <class T>
class ComponentSystem;
class Element;
class EventSystem;
class HttpClient;
class KeyValueStore;
class ParticleSystem;
class Renderer;
class ScreenManager;
class SkeletonCache;
class SkeletonGraphic;
class TweenManager;

struct EngineOptions {
  std::filesystem::path assetsRoot;  ///< empty: the build's assets folder
  Backend* backend = nullptr;        ///< not owned; required
  KeyValueStore* store = nullptr;    ///< not owned; required by game code that saves
  HttpClient* http = nullptr;        ///< not owned; optional
  /// Design document of each screen, by screen number.
  std::vector<std::string> screens;
  /// Asynchronous screen loads read their document on a thread of their own, so that a window
  /// keeps drawing meanwhile. Off, they read it as a step of the frame loop, which makes a run
  /// with a fixed step (headless, tools, tests) repeat exactly.
  bool threadedLoads = false;
};

/// The engine: owns the frame loop and the systems it drives, one per process at a time.
/// Every call is made on the frame thread; other threads hand work over with `MainQueue()`.
class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  /// Distinguishes engines made one after another (tests make one per case).
  uint64_t Serial() const { return serial_; }
  static Engine* CurrentOrNull();

  /// Runs one frame, `dtUs` microseconds of game time after the previous one, in the order of
  /// frame_order.h.
  void RunFrame(int64_t dtUs);
  bool QuitRequested() const { return quit_ || input_.QuitRequested(); }
  void RequestQuit() { quit_ = true; }
  /// Ends the run because the game cannot go on (a screen that cannot be built): the frame
  /// loop stops after this frame and the app reports `error` and exits with a failure.
  void Fail(std::string error) {
    if (failure_.empty()) failure_ = std::move(error);
    quit_ = true;
  }
  /// Why Fail() ended the run; empty when it was not called.
  const std::string& Failure() const { return failure_; }
  bool ThreadedLoads() const { return threadedLoads_; }
  /// Whether the game runs inside an editor; never, in this engine.
  bool IsEditor() const { return false; }

  int64_t TimeUs() const { return nowUs_; }
  double TimeSeconds() const { return static_cast<double>(nowUs_) / 1e6; }
  float DeltaTime() const { return deltaSeconds_; }
  uint64_t FrameCount() const { return frame_; }

  const std::filesystem::path& AssetsRoot() const { return assetsRoot_; }
  std::filesystem::path AssetPath(std::string_view relative) const {
    return assetsRoot_ / relative;
  }

  Backend& GetBackend() { return *backend_; }
  Input& GetInput() { return input_; }
  Scheduler& Tasks() { return scheduler_; }
  MainThreadQueue& MainQueue() { return mainQueue_; }
  ScreenManager& Screens() { return *screens_; }
  EventSystem& Events() { return *events_; }
  Renderer& GetRenderer() { return *renderer_; }
  TweenManager& Tweens() { return *tweens_; }
  SkeletonCache& Skeletons() { return *skeletons_; }
  /// The skeletal characters whose animation steps in the skeleton phase.
  ComponentSystem<SkeletonGraphic>& SkeletonAnimation() { return *skeletonAnimation_; }
  /// The particle emitters stepped in the particle phase.
  ComponentSystem<ParticleSystem>& Particles() { return *particles_; }
  KeyValueStore& Store();
  HttpClient* Http() { return http_; }
  void SetStore(KeyValueStore* store) { store_ = store; }
  void SetHttp(HttpClient* http) { http_ = http; }

  /// Adds work to a phase of the frame, after the engine's own system of that phase; the
  /// hook gets the frame's delta in seconds. A hook may remove itself while it runs.
  int AddPhaseHook(FramePhase phase, std::function<void(float)> hook);
  void RemovePhaseHook(int id);

  // Lifecycle plumbing used by elements and components ----------------------------------
  void RegisterUpdate(Component* component);
  void QueueDestroy(Element* element);
  void QueueRemoveComponent(Component* component);
  /// Takes a detached tree (a replaced screen's root) to destroy in the destroy phase.
  void QueueDestroyOwned(std::unique_ptr<Element> element);
  /// Runs `Start` now for components that became active but have not started (used right
  /// after a screen is built, so a screen is set up before its first frame is drawn).
  void FlushStarts();
  /// Destroys everything queued for destruction now.
  void FlushDestroyQueue();

 private:
  void RunHooks(FramePhase phase);
  void RunUpdates();

  std::filesystem::path assetsRoot_;
  Backend* backend_;
  KeyValueStore* store_;
  HttpClient* http_;
  Input input_;
  Scheduler scheduler_;
  MainThreadQueue mainQueue_;
  std::unique_ptr<ScreenManager> screens_;
  std::unique_ptr<EventSystem> events_;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<TweenManager> tweens_;
  std::unique_ptr<SkeletonCache> skeletons_;
  std::unique_ptr<ComponentSystem<SkeletonGraphic>> skeletonAnimation_;
  std::unique_ptr<ComponentSystem<ParticleSystem>> particles_;

  struct Hook {
    int id;
    FramePhase phase;
    std::function<void(float)> fn;
    bool removed = false;
  };
  std::vector<Hook> hooks_;
  int nextHookId_ = 1;

  std::vector<ObjectId> updateList_;
  std::vector<ObjectId> destroyQueue_;
  std::vector<ObjectId> componentRemovals_;
  std::vector<std::unique_ptr<Element>> graveyard_;

  int64_t nowUs_ = 0;
  float deltaSeconds_ = 0;
  uint64_t frame_ = 0;
  bool quit_ = false;
  std::string failure_;
  bool threadedLoads_ = false;
  uint64_t serial_ = 0;
};

}  // namespace platform
