#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/skeleton/animation.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

class Skeleton;

/// Plays animations of one SkeletonData on numbered tracks. Track 0 is applied first and each
/// higher track over it, so a higher track overrides only the properties it keys (say, an
/// attack on the arms over a walk).
class AnimationState {
 public:
  /// Tracks are numbered 0 .. MAX_TRACKS - 1.
  static constexpr int MAX_TRACKS = 8;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data);

  /// Starts `name` from its beginning on `track`. Returns false and leaves the track as it was
  /// when the animation is missing or the track is out of range.
  bool SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();

  /// Advances every track by `dt` seconds (negative counts as 0). A looping track wraps; any
  /// other stops at its animation's end and holds the last frame.
  void Update(float dt);
  /// Poses `skeleton` from its setup pose, then applies the tracks from 0 up. Does nothing to a
  /// skeleton built from other data. Call Skeleton::UpdateWorldTransforms() afterwards.
  void Apply(Skeleton& skeleton) const;

  /// The animation playing on `track`, or nullptr.
  const Animation* CurrentAnimation(int track) const;
  /// Its name, "" when the track is empty.
  std::string_view Current(int track) const;
  bool IsLooping(int track) const;
  /// True once a non-looping track has reached its animation's end; false for loops and empty
  /// tracks.
  bool IsComplete(int track) const;
  /// Seconds into the track's animation: wraps for loops, stops at the duration otherwise.
  float TrackTime(int track) const;

 private:
  struct Track {
    const Animation* animation = nullptr;
    bool loop = false;
    float time = 0;
  };
  const Track* Find(int track) const;

  std::shared_ptr<const SkeletonData> data;
  std::vector<Track> tracks;
};

}  // namespace platform
