#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace platform {

class Skeleton;

/// One key of a timeline; keys of a timeline are sorted by time.
template <typename T>
struct TimelineKey {
  float time = 0;
  T value{};
};

/// The keyed offsets of one bone: rotate adds degrees to the setup rotation, translate adds to
/// the setup position, scale multiplies the setup scale. Values between keys are linear.
struct BoneTimeline {
  int bone = -1;
  std::vector<TimelineKey<float>> rotate;
  std::vector<TimelineKey<Vec2>> translate;
  std::vector<TimelineKey<Vec2>> scale;
};

/// The keyed state of one slot: colour is interpolated, attachment keys step (no name hides).
struct SlotTimeline {
  int slot = -1;
  std::vector<TimelineKey<Color>> color;
  std::vector<TimelineKey<std::optional<std::string>>> attachment;
};

/// A named animation of a skeleton. Part of the immutable SkeletonData.
struct Animation {
  std::string name;
  /// The time of the last key, in seconds.
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotTimeline> slots;

  /// Poses `skeleton` at `time` seconds (clamped to 0..duration): bones first, then slots.
  /// Only keyed properties change; the skeleton must be built from the data that owns this.
  void Apply(Skeleton& skeleton, float time) const;
};

}  // namespace platform
