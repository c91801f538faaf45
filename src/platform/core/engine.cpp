/*
 * Runs the game frame by frame and owns the systems that a frame steps. RunFrame advances the
 * clock, then goes through fixed phases, from work handed over by other threads to drawing, and
 * runs a phase's hooks after that phase's own work. The update and removal lists hold ids that are
 * looked up again at use, so an object that has gone meanwhile is skipped. Destruction waits for
 * its own phase or an explicit flush, so code earlier in the frame can still use what it has
 * queued.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/component.h"
#include "platform/core/component_system.h"
#include "platform/core/element.h"
#include "platform/core/screen_manager.h"
#include "platform/input/event_system.h"
#include "platform/net/http_client.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/tween/tween_manager.h"

namespace platform {

namespace {
Engine* gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

// For code that may run before an engine exists or after it has gone, where Current would throw.
Engine* Engine::CurrentOrNull() { return gCurrent; }

Engine::Engine(EngineOptions options)
    : assetsRoot_(options.assetsRoot.empty() ? std::filesystem::path(FLOORBOUND_ASSETS_DIR)
                                             : options.assetsRoot),
      backend_(options.backend),
      store_(options.store),
      http_(options.http),
      threadedLoads_(options.threadedLoads) {
  if (!backend_) throw std::invalid_argument("the engine needs a backend");
  // Both checks come before gCurrent is set, so a refused engine leaves the running one in place.
  if (gCurrent) throw std::logic_error("only one engine may run at a time");
  // Set before the systems are built, so their constructors can already reach Engine::Current().
  gCurrent = this;
  static uint64_t serials = 0;
  serial_ = ++serials;
  scheduler_.SetNow(0, 0);
  scheduler_.MakeCurrent();
  screens_ = std::make_unique<ScreenManager>(*this, std::move(options.screens));
  events_ = std::make_unique<EventSystem>(*this);
  renderer_ = std::make_unique<Renderer>();
  tweens_ = std::make_unique<TweenManager>();
  skeletons_ = std::make_unique<SkeletonCache>(assetsRoot_);
  skeletonAnimation_ = std::make_unique<ComponentSystem<SkeletonGraphic>>();
  particles_ = std::make_unique<ComponentSystem<ParticleSystem>>();
  input_.BeginFrame(backend_->ScreenSize());
}

Engine::~Engine() {
  // Scenes go first so that components can still reach the engine in OnDestroy.
  FlushDestroyQueue();
  screens_->Shutdown();
  // Shutdown may queue more objects, so the queue is flushed again while gCurrent still points
  // here.
  screens_.reset();
  FlushDestroyQueue();
  tweens_.reset();
  gCurrent = nullptr;
}

KeyValueStore& Engine::Store() {
  if (!store_) throw std::logic_error("the engine has no key-value store");
  return *store_;
}

// Ids count up from 1 and are not reused, so an old id cannot remove a newer hook. Hooks of one
// phase run in the order they were added.
int Engine::AddPhaseHook(FramePhase phase, std::function<void(float)> hook) {
  const int id = nextHookId_++;
  hooks_.push_back({id, phase, std::move(hook)});
  return id;
}

void Engine::RemovePhaseHook(int id) {
  // Removed after the pass and never called again; a hook may remove itself while it runs.
  for (auto& h : hooks_)
    if (h.id == id) h.removed = true;
}

void Engine::RunHooks(FramePhase phase) {
  const size_t n = hooks_.size();
  for (size_t i = 0; i < n; ++i)
    if (hooks_[i].phase == phase && !hooks_[i].removed && hooks_[i].fn) hooks_[i].fn(deltaSeconds_);
  // Erasing waits until the loop is over, since it shifts the indexes. The sweep covers removed
  // hooks of every phase and those with an empty function.
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(),
                              [](const Hook& h) { return h.removed || !h.fn; }),
               hooks_.end());
}

// The flag on the component avoids a search of the list for duplicates. A disabled component keeps
// its place and is passed over until it is active again.
void Engine::RegisterUpdate(Component* component) {
  if (component->InUpdateList()) return;
  component->SetInUpdateList(true);
  updateList_.push_back(component->Id());
}

void Engine::QueueDestroy(Element* element) { destroyQueue_.push_back(element->Id()); }

// Takes ownership instead of an id, because a detached tree has no parent or scene to own it until
// the flush.
void Engine::QueueDestroyOwned(std::unique_ptr<Element> element) {
  graveyard_.push_back(std::move(element));
}

void Engine::QueueRemoveComponent(Component* component) {
  componentRemovals_.push_back(component->Id());
}

void Engine::RunUpdates() {
  // Components added during the pass wait for the next frame; gone ones drop out.
  const size_t n = updateList_.size();
  size_t dead = 0;
  for (size_t i = 0; i < n; ++i) {
    auto* c = static_cast<Component*>(ObjectTable::Get().Resolve(updateList_[i]));
    if (!c) {
      ++dead;
      continue;
    }
    if (!c->IsActiveAndEnabled() || c->PendingRemoval()) continue;
    if (!c->Started()) c->RunStart();
    // Checked again because Start may have disabled the component or its element.
    if (c->IsActiveAndEnabled()) c->RunUpdate();
  }
  // Compacts only when more than 64 entries are dead and they exceed a quarter of the list. With
  // 300 entries, 70 dead are left (280 is not over 300), while 80 cause a sweep (320 is).
  if (dead > 64 && dead * 4 > updateList_.size()) {
    updateList_.erase(std::remove_if(updateList_.begin(), updateList_.end(),
                                     [](ObjectId id) { return !ObjectTable::Get().Resolve(id); }),
                      updateList_.end());
  }
}

void Engine::FlushStarts() {
  // Components made by a Start (a level built from its template) start too, before the
  // screen's first frame is drawn.
  for (size_t i = 0; i < updateList_.size(); ++i) {
    // The size is read again on each turn, so components registered by a Start are reached in this
    // same pass.
    auto* c = static_cast<Component*>(ObjectTable::Get().Resolve(updateList_[i]));
    if (c && !c->Started() && c->IsActiveAndEnabled() && !c->PendingRemoval()) c->RunStart();
  }
}

void Engine::FlushDestroyQueue() {
  // Destroying can queue more, so this repeats until all three queues are empty. Each queue is
  // moved to a local first, so additions go into the emptied member and not into the list being
  // walked.
  while (!componentRemovals_.empty() || !destroyQueue_.empty() || !graveyard_.empty()) {
    auto graves = std::move(graveyard_);
    graveyard_.clear();
    graves.clear();
    auto removals = std::move(componentRemovals_);
    componentRemovals_.clear();
    for (ObjectId id : removals) {
      auto* c = static_cast<Component*>(ObjectTable::Get().Resolve(id));
      if (!c || !c->GetElement()) continue;
      // OnDisable comes before OnDestroy, and each runs only if its counterpart, OnEnable or
      // Awake, was run.
      if (c->EnableNotified()) c->RunDisable();
      if (c->Awoken()) c->RunDestroy();
      std::unique_ptr<Component> owned = c->GetElement()->TakeComponent(c);
    }
    auto elements = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (ObjectId id : elements) {
      auto* e = static_cast<Element*>(ObjectTable::Get().Resolve(id));
      if (!e) continue;  // went with an ancestor
      std::unique_ptr<Element> owned = e->Detach();
      // A detached element without an owner is simply deleted by `owned` here.
    }
  }
}

void Engine::RunFrame(int64_t dtUs) {
  // A negative step counts as zero, so game time never runs backwards.
  if (dtUs < 0) dtUs = 0;
  ++frame_;
  nowUs_ += dtUs;
  // Time adds up in whole microseconds and only the step becomes a float: 16000 gives 0.016
  // seconds.
  deltaSeconds_ = static_cast<float>(dtUs) / 1e6f;
  scheduler_.SetNow(nowUs_, frame_);

  mainQueue_.Drain();
  RunHooks(FramePhase::MainThreadQueue);

  backend_->PollEvents(input_);
  input_.BeginFrame(backend_->ScreenSize());
  events_->Process(input_);
  RunHooks(FramePhase::Input);

  RunUpdates();
  RunHooks(FramePhase::Update);

  // Polled before the due tasks run, so they see what the HTTP callbacks changed in this frame.
  if (http_) http_->Poll();
  scheduler_.RunDue(nowUs_, frame_);
  RunHooks(FramePhase::Tasks);

  tweens_->Update(deltaSeconds_);
  RunHooks(FramePhase::Tweens);

  skeletonAnimation_->Step(deltaSeconds_);
  RunHooks(FramePhase::Skeleton);

  particles_->Step(deltaSeconds_);
  RunHooks(FramePhase::Particles);

  scheduler_.RunEndOfFrame();
  RunHooks(FramePhase::EndOfFrame);

  // Comes before the flush, so a replaced screen's tree queued here is destroyed in this frame and
  // is gone before Render.
  screens_->ApplyPending();
  RunHooks(FramePhase::ScreenChange);

  FlushDestroyQueue();
  RunHooks(FramePhase::Destroy);

  renderer_->Render(*this, backend_->Renderer(), backend_->ScreenSize());
  RunHooks(FramePhase::Render);
}

}  // namespace platform
