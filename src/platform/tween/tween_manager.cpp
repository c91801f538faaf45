#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "platform/core/element.h"
#include "platform/log/log.h"

namespace platform {

namespace {

// Ids are unique across engines, so a handle kept from an earlier engine never matches.
uint64_t gNextId = 1;

bool TargetGone(const TweenState& t) {
  const Element* e = t.element.Get();
  if (!e) return true;
  // An element marked for destruction is already gone to its tweens: no completion action
  // may see it in the frame it dies.
  for (; e; e = e->Parent())
    if (e->IsDestroying()) return true;
  return false;
}

}  // namespace

TweenManager::~TweenManager() = default;

uint64_t TweenManager::Add(ElementRef element, std::unique_ptr<TweenTrack> track,
                           int64_t durationUs) {
  auto t = std::make_unique<TweenState>();
  t->id = gNextId++;
  t->element = element;
  t->track = std::move(track);
  t->durationUs = std::max<int64_t>(durationUs, 0);
  const uint64_t id = t->id;
  (updating_ ? added_ : tweens_).push_back(std::move(t));
  return id;
}

TweenState* TweenManager::FindAny(uint64_t id) {
  if (id == 0) return nullptr;
  auto it =
      std::lower_bound(tweens_.begin(), tweens_.end(), id,
                       [](const std::unique_ptr<TweenState>& t, uint64_t v) { return t->id < v; });
  if (it != tweens_.end() && (*it)->id == id) return it->get();
  for (auto& t : added_)
    if (t->id == id) return t.get();
  return nullptr;
}

TweenState* TweenManager::Find(uint64_t id) {
  TweenState* t = FindAny(id);
  return t && !t->done ? t : nullptr;
}

bool TweenManager::ApplyEnd(TweenState& t) {
  // The last pass of a yoyo with an even count runs backwards, so it ends where it began.
  const bool backwards = t.loopType == LoopType::Yoyo && t.loops > 1 && (t.loops - 1) % 2 == 1;
  return t.track->Apply(backwards ? 0.0f : 1.0f);
}

bool TweenManager::Step(TweenState& t, int64_t dtUs) {
  if (!t.started) {
    t.waitedUs += dtUs;
    if (t.waitedUs < t.delayUs) return true;
    dtUs = t.waitedUs - t.delayUs;  // the part of this frame after the delay counts
    t.started = true;
    if (!t.track->Begin()) return false;
  }
  t.elapsedUs += dtUs;
  const bool endless = t.loops < 0;
  const int64_t passes = std::max(t.loops, 1);
  if (t.durationUs == 0 || (!endless && t.elapsedUs >= t.durationUs * passes)) {
    if (endless) return t.track->Apply(1.0f);  // an endless zero-length tween just sits there
    if (!ApplyEnd(t)) return false;
    t.done = true;
    t.completionPending = true;
    return true;
  }
  const int64_t pass = t.elapsedUs / t.durationUs;
  float p = static_cast<float>(static_cast<double>(t.elapsedUs % t.durationUs) /
                               static_cast<double>(t.durationUs));
  if (t.loopType == LoopType::Yoyo && pass % 2 == 1) p = 1 - p;
  return t.track->Apply(p == 0 || p == 1 ? p : t.ease(p));
}

void TweenManager::RunCompletion(TweenState& t) {
  t.completionPending = false;
  if (!t.onComplete) return;
  // Taken out first: the action may kill or make tweens, or complete this one again.
  auto action = std::move(t.onComplete);
  t.onComplete = nullptr;
  try {
    action();
  } catch (const std::exception& e) {
    log::Error(std::string("Unhandled error in a tween's completion action: ") + e.what());
  } catch (...) {
    log::Error("Unhandled error in a tween's completion action");
  }
}

void TweenManager::Kill(uint64_t id, bool complete) {
  TweenState* t = FindAny(id);
  if (!t) return;
  if (t->done) {
    // Finished in this pass with its action still to run: a kill drops the action, a
    // completion runs it now.
    if (!t->completionPending) return;
    if (complete)
      RunCompletion(*t);
    else
      t->completionPending = false;
    return;
  }
  t->done = true;
  t->completionPending = false;
  if (!complete || TargetGone(*t)) return;
  if (!t->started) {
    t->started = true;
    if (!t->track->Begin()) return;
  }
  if (t->loops < 0 ? t->track->Apply(1.0f) : ApplyEnd(*t)) RunCompletion(*t);
}

int TweenManager::KillAll(ObjectId element) {
  int n = 0;
  auto killIn = [&](std::vector<std::unique_ptr<TweenState>>& list) {
    for (auto& t : list) {
      if (t->element.Id() != element) continue;
      if (!t->done) ++n;
      t->done = true;
      t->completionPending = false;
    }
  };
  killIn(tweens_);
  killIn(added_);
  return n;
}

void TweenManager::Update(float dt) {
  const int64_t dtUs = std::max<int64_t>(std::llround(static_cast<double>(dt) * 1e6), 0);
  updating_ = true;
  // The list does not grow while it is walked: new tweens go to `added_`.
  for (auto& t : tweens_) {
    if (t->done) continue;
    if (TargetGone(*t) || !Step(*t, dtUs)) {
      t->done = true;
      t->completionPending = false;
    }
  }
  for (auto& t : tweens_)
    if (t->completionPending) RunCompletion(*t);
  tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                               [](const std::unique_ptr<TweenState>& t) { return t->done; }),
                tweens_.end());
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
  updating_ = false;
}

size_t TweenManager::Count() const {
  auto live = [](const std::unique_ptr<TweenState>& t) { return !t->done; };
  return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                             std::count_if(added_.begin(), added_.end(), live));
}

}  // namespace platform
