#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/skeleton/skeleton_data.h"

namespace platform {

/// A bone's current local pose and its world transform (skeleton space: origin at the feet).
struct BonePose {
  Vec2 position;
  float rotation = 0;
  Vec2 scale{1, 1};
  /// Valid after Skeleton::UpdateWorldTransforms().
  Affine2 world;
};

/// A slot's current colour and attachment name (empty: hidden).
struct SlotPose {
  Color color;
  std::string attachment;
};

/// One picture to draw. `transform` maps the unit square centred at 0 (-0.5..0.5, y up, so the
/// picture's top edge is at y = +0.5) to skeleton space, already scaled by the picture's size.
struct AttachmentDraw {
  std::string picture;
  Affine2 transform;
  Color color;
};

/// One character's pose over shared SkeletonData: bones, slots and the skin it wears.
class Skeleton {
 public:
  /// Starts in the setup pose, wearing no skin (only "default" attachments show).
  explicit Skeleton(std::shared_ptr<const SkeletonData> data);

  const SkeletonData& Data() const { return *data; }
  const std::shared_ptr<const SkeletonData>& SharedData() const { return data; }

  /// Wears the named skin; "" takes it off. Returns false and keeps the current skin when the
  /// name is unknown.
  bool SetSkin(std::string_view name);
  /// The worn skin's name, "" when wearing none.
  const std::string& SkinName() const;
  /// The attachment a slot shows under `name`: from the worn skin, else the default skin.
  const AttachmentData* FindAttachment(int slot, std::string_view name) const;

  /// Puts every bone and slot back to its setup value.
  void SetToSetupPose();
  void SetBonesToSetupPose();
  void SetSlotsToSetupPose();
  /// Recomputes every bone's world transform from the local poses; call after posing.
  void UpdateWorldTransforms();

  /// Poses indexed like SkeletonData::Bones() and Slots().
  const std::vector<BonePose>& Bones() const { return bones; }
  const std::vector<SlotPose>& Slots() const { return slots; }
  /// A pose to change by hand (say, aiming an arm) after AnimationState::Apply; `index` must be
  /// valid.
  BonePose& Bone(int index) { return bones[static_cast<size_t>(index)]; }
  SlotPose& Slot(int index) { return slots[static_cast<size_t>(index)]; }
  /// The pose of a bone or slot by name, or nullptr.
  const BonePose* FindBone(std::string_view name) const;
  const SlotPose* FindSlot(std::string_view name) const;

  /// Replaces `out` with the visible attachments in slot order, using the world transforms from
  /// the last UpdateWorldTransforms(). Reuses `out`'s strings to avoid allocating each frame.
  void CollectDraws(std::vector<AttachmentDraw>& out) const;
  /// Every attachment each slot may show (the worn skin's and the default skin's, whichever
  /// an animation switches to), on the slot's bone as it is posed now: what to get ready
  /// before the character moves.
  void CollectPossibleDraws(std::vector<AttachmentDraw>& out) const;

 private:
  std::shared_ptr<const SkeletonData> data;
  const Skin* skin = nullptr;
  std::vector<BonePose> bones;
  std::vector<SlotPose> slots;
};

}  // namespace platform
