/*
 * Keeps a play position per track and turns those positions into a pose. SetAnimation puts an
 * animation into a track at time 0, Update moves the times on, and Apply samples them into a
 * skeleton; the getters read a track through Find, which treats an empty track like one out of
 * range. Tracks hold raw pointers into the shared data, which this object's own reference keeps
 * alive.
 */
#include "platform/skeleton/animation_state.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton.h"

namespace platform {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data_)
    : data(std::move(data_)) {}

const AnimationState::Track* AnimationState::Find(int track) const {
  if (track < 0 || static_cast<size_t>(track) >= tracks.size()) return nullptr;
  const Track& t = tracks[static_cast<size_t>(track)];
  return t.animation ? &t : nullptr;
}

bool AnimationState::SetAnimation(int track, std::string_view name, bool loop) {
  if (track < 0 || track >= MAX_TRACKS || !data) return false;
  const Animation* animation = data->FindAnimation(name);
  if (!animation) return false;
  // Grows only to the highest track used. Tracks skipped on the way have a null animation, which
  // Find, Update and Apply pass over.
  if (static_cast<size_t>(track) >= tracks.size()) tracks.resize(static_cast<size_t>(track) + 1);
  tracks[static_cast<size_t>(track)] = {animation, loop, 0.0f};
  return true;
}

void AnimationState::ClearTrack(int track) {
  if (track >= 0 && static_cast<size_t>(track) < tracks.size()) {
    tracks[static_cast<size_t>(track)] = {};
  }
}

void AnimationState::ClearTracks() { tracks.clear(); }

void AnimationState::Update(float dt) {
  dt = std::max(dt, 0.0f);
  for (Track& t : tracks) {
    if (!t.animation) continue;
    const float duration = t.animation->duration;
    t.time += dt;
    if (!t.loop) {
      t.time = std::min(t.time, duration);
    } else if (duration > 0) {
      // Wrapping here rather than at sampling keeps the time small and precise however long
      // the loop has played.
      t.time = std::fmod(t.time, duration);
    } else {
      t.time = 0;
    }
  }
}

void AnimationState::Apply(Skeleton& skeleton) const {
  // Compares pointers, not contents: timelines address bones and slots by index, which fits only
  // the data they were parsed with. Data from SkeletonCache::Reload is a new object, so it does
  // not match a state made earlier.
  if (skeleton.SharedData() != data) return;
  skeleton.SetToSetupPose();
  for (const Track& t : tracks) {
    if (t.animation) t.animation->Apply(skeleton, t.time);
  }
}

const Animation* AnimationState::CurrentAnimation(int track) const {
  const Track* t = Find(track);
  return t ? t->animation : nullptr;
}

std::string_view AnimationState::Current(int track) const {
  const Track* t = Find(track);
  return t ? std::string_view(t->animation->name) : std::string_view();
}

bool AnimationState::IsLooping(int track) const {
  const Track* t = Find(track);
  return t && t->loop;
}

bool AnimationState::IsComplete(int track) const {
  const Track* t = Find(track);
  // Update caps the time at exactly the duration, so this stays true once reached; an animation of
  // duration 0 is complete at once.
  return t && !t->loop && t->time >= t->animation->duration;
}

float AnimationState::TrackTime(int track) const {
  const Track* t = Find(track);
  return t ? t->time : 0.0f;
}

}  // namespace platform
