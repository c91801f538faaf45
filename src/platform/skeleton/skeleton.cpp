/*
 * Keeps one character's changeable pose over shared, constant skeleton data. Local bone values and
 * slot values are reset or edited first, UpdateWorldTransforms then turns the bones' local values
 * into world transforms, and the two collecting methods combine those with attachments looked up
 * through the worn skin. Poses match their setup data by index, so both vectors keep the sizes
 * given at construction.
 */
#include "platform/skeleton/skeleton.h"

#include <cassert>

namespace platform {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data_) : data(std::move(data_)) {
  assert(data);
  bones.resize(data->Bones().size());
  slots.resize(data->Slots().size());
  SetToSetupPose();
  UpdateWorldTransforms();
}

bool Skeleton::SetSkin(std::string_view name) {
  if (name.empty()) {
    skin = nullptr;
    return true;
  }
  const Skin* found = data->FindSkin(name);
  if (!found) return false;
  // Slots hold attachment names rather than pointers, so the new skin shows at the next
  // CollectDraws without touching any slot.
  skin = found;
  return true;
}

const std::string& Skeleton::SkinName() const {
  static const std::string none;
  return skin ? skin->name : none;
}

const AttachmentData* Skeleton::FindAttachment(int slot, std::string_view name) const {
  if (name.empty()) return nullptr;
  if (skin) {
    if (const AttachmentData* att = skin->Find(slot, name)) return att;
  }
  return data->DefaultSkin().Find(slot, name);
}

void Skeleton::SetToSetupPose() {
  SetBonesToSetupPose();
  SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& setup = data->Bones()[i];
    bones[i].position = setup.position;
    bones[i].rotation = setup.rotation;
    bones[i].scale = setup.scale;
  }
}

void Skeleton::SetSlotsToSetupPose() {
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotData& setup = data->Slots()[i];
    slots[i].color = setup.color;
    slots[i].attachment.assign(setup.attachment);
  }
}

void Skeleton::UpdateWorldTransforms() {
  // One forward pass is enough because a parent's index is lower than its child's, so its world
  // transform is already fresh.
  for (size_t i = 0; i < bones.size(); ++i) {
    BonePose& bone = bones[i];
    const Affine2 local = Affine2::TRS(bone.position, bone.rotation, bone.scale);
    const int parent = data->Bones()[i].parent;
    // With no rotation and unit scale, a child at (10, 0) under a root at (5, 0) lands at (15, 0).
    bone.world = parent >= 0 ? bones[static_cast<size_t>(parent)].world * local : local;
  }
}

const BonePose* Skeleton::FindBone(std::string_view name) const {
  const int index = data->FindBone(name);
  return index >= 0 ? &bones[static_cast<size_t>(index)] : nullptr;
}

const SlotPose* Skeleton::FindSlot(std::string_view name) const {
  const int index = data->FindSlot(name);
  return index >= 0 ? &slots[static_cast<size_t>(index)] : nullptr;
}

void Skeleton::CollectDraws(std::vector<AttachmentDraw>& out) const {
  size_t count = 0;
  for (size_t i = 0; i < slots.size(); ++i) {
    const AttachmentData* att = FindAttachment(static_cast<int>(i), slots[i].attachment);
    if (!att) continue;
    // Overwrites old entries before growing: with five in the list and three visible, three are
    // reused and the final resize drops two.
    if (count == out.size()) out.emplace_back();
    AttachmentDraw& draw = out[count++];
    draw.picture.assign(att->picture);
    const BonePose& bone = bones[static_cast<size_t>(data->Slots()[i].bone)];
    draw.transform = bone.world * Affine2::TRS(att->position, att->rotation, att->size);
    draw.color = slots[i].color;
  }
  out.resize(count);
}

void Skeleton::CollectPossibleDraws(std::vector<AttachmentDraw>& out) const {
  out.clear();
  const Skin* def = &data->DefaultSkin();
  // Wearing the default skin itself counts as wearing none; otherwise the check below would find
  // every default attachment in the worn skin and skip them all.
  const Skin* worn = skin == def ? nullptr : skin;
  for (size_t i = 0; i < slots.size(); ++i) {
    const BonePose& bone = bones[static_cast<size_t>(data->Slots()[i].bone)];
    for (const Skin* s : {worn, def}) {
      if (!s || i >= s->attachments.size()) continue;
      for (const auto& [name, att] : s->attachments[i]) {
        // A default attachment the worn skin replaces never shows.
        if (s == def && worn && worn->Find(static_cast<int>(i), name)) continue;
        out.push_back({att.picture, bone.world * Affine2::TRS(att.position, att.rotation, att.size),
                       slots[i].color});
      }
    }
  }
}

}  // namespace platform
