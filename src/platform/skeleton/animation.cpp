#include "platform/skeleton/animation.h"

#include <algorithm>

#include "platform/skeleton/skeleton.h"

namespace platform {

namespace {

// The first key whose time is after `time`; keys are sorted, so a binary search.
template <typename T>
auto KeyAfter(const std::vector<TimelineKey<T>>& keys, float time) {
  return std::upper_bound(keys.begin(), keys.end(), time,
                          [](float t, const TimelineKey<T>& key) { return t < key.time; });
}

// Holds the first value before the first key and the last one after the last key.
template <typename T>
T Sample(const std::vector<TimelineKey<T>>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto next = KeyAfter(keys, time);
  auto prev = next - 1;
  const float span = next->time - prev->time;
  return Lerp(prev->value, next->value, span > 0 ? (time - prev->time) / span : 1.0f);
}

}  // namespace

void Animation::Apply(Skeleton& skeleton, float time) const {
  time = std::clamp(time, 0.0f, duration);
  const SkeletonData& data = skeleton.Data();
  const int boneCount = static_cast<int>(data.Bones().size());
  const int slotCount = static_cast<int>(data.Slots().size());
  for (const BoneTimeline& tl : bones) {
    if (tl.bone < 0 || tl.bone >= boneCount) continue;
    const BoneData& setup = data.Bones()[static_cast<size_t>(tl.bone)];
    BonePose& pose = skeleton.Bone(tl.bone);
    if (!tl.rotate.empty()) pose.rotation = setup.rotation + Sample(tl.rotate, time);
    if (!tl.translate.empty()) pose.position = setup.position + Sample(tl.translate, time);
    if (!tl.scale.empty()) pose.scale = setup.scale * Sample(tl.scale, time);
  }
  for (const SlotTimeline& tl : slots) {
    if (tl.slot < 0 || tl.slot >= slotCount) continue;
    SlotPose& pose = skeleton.Slot(tl.slot);
    if (!tl.color.empty()) pose.color = Sample(tl.color, time);
    // Attachments step; before the first key the slot keeps what it shows.
    if (!tl.attachment.empty()) {
      auto next = KeyAfter(tl.attachment, time);
      if (next != tl.attachment.begin()) {
        const auto& shown = (next - 1)->value;
        pose.attachment.assign(shown ? *shown : std::string());
      }
    }
  }
}

}  // namespace platform
