/*
 * Ties a skeleton and its animation state to a drawable element. Initialize builds both from the
 * cached data, Step advances time and then Refresh applies the animation and updates the bones,
 * and the draw methods gather attachments into a shared list that DrawAttachments maps to the
 * screen. The skeleton and state are created and cleared together, so one null check covers both.
 */
#include "platform/skeleton/skeleton_graphic.h"

#include "platform/core/component_system.h"
#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/skeleton/skeleton_cache.h"

namespace platform {

void SkeletonGraphic::Initialize(bool overwrite) {
  if (skeleton_ && !overwrite) return;
  // Cleared before loading, so a failed rebuild leaves the component empty rather than showing the
  // old character.
  skeleton_.reset();
  state_.reset();
  data_.reset();
  if (skeletonData.Empty()) return;
  std::string error;
  data_ = GetEngine().Skeletons().Get(skeletonData.path, &error);
  if (!data_) {
    log::Error("Cannot load skeleton " + skeletonData.path + ": " + error);
    return;
  }
  skeleton_ = std::make_unique<Skeleton>(data_);
  state_ = std::make_unique<AnimationState>(data_);
  ++builds_;
  if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
  skeleton_->SetToSetupPose();
  if (!startingAnimation.empty()) state_->SetAnimation(0, startingAnimation, startingLoop);
  // With a starting animation set, a draw before the first Step would otherwise still show the
  // setup pose.
  Refresh();
}

bool SkeletonGraphic::SetAnimation(int track, const std::string& name, bool loop) {
  if (!state_) return false;
  return state_->SetAnimation(track, name, loop);
}

bool SkeletonGraphic::HasAnimation(const std::string& name) const {
  return data_ && data_->HasAnimation(name);
}

std::string SkeletonGraphic::CurrentAnimation(int track) const {
  return state_ ? std::string(state_->Current(track)) : std::string();
}

bool SkeletonGraphic::SetSkin(const std::string& name) {
  return skeleton_ && skeleton_->SetSkin(name);
}

std::string SkeletonGraphic::SkinName() const { return skeleton_ ? skeleton_->SkinName() : ""; }

void SkeletonGraphic::SetToSetupPose() {
  // Slots change at once, but bones draw with their old world transforms until Refresh.
  if (skeleton_) skeleton_->SetToSetupPose();
}

void SkeletonGraphic::Refresh() {
  if (!skeleton_) return;
  // Apply must come first, because the world transforms are computed from the local values it
  // poses.
  state_->Apply(*skeleton_);
  skeleton_->UpdateWorldTransforms();
}

void SkeletonGraphic::Awake() { Initialize(false); }

void SkeletonGraphic::OnEnable() { GetEngine().SkeletonAnimation().Enrol(this); }

void SkeletonGraphic::Step(float dt) {
  if (!skeleton_) return;
  // A dt of 0.02 with a timeScale of 0.5 advances the animation by 0.01.
  state_->Update(dt * timeScale);
  Refresh();
}

void SkeletonGraphic::Draw(DrawContext& ctx) {
  if (!skeleton_ || data_->Height() <= 0) return;
  skeleton_->CollectDraws(draws_);
  DrawAttachments(ctx, false);
}

void SkeletonGraphic::DrawAhead(DrawContext& ctx) {
  if (!skeleton_ || data_->Height() <= 0) return;
  skeleton_->CollectPossibleDraws(draws_);
  DrawAttachments(ctx, true);
}

void SkeletonGraphic::DrawAttachments(DrawContext& ctx, bool ahead) {
  const Rect r = GetElement()->LocalRect();
  // A 200-high rectangle with a 400-high character gives 0.5; width plays no part, so a wide pose
  // can reach past the sides.
  const float scale = r.h / data_->Height();
  // Skeleton space (origin at the feet, y up) into the element's rectangle.
  const Affine2 place = Affine2::Translate({r.x + r.w / 2, r.y}) * Affine2::Scale({scale, scale});
  for (const auto& d : draws_) {
    ImageDraw img;
    img.picture = d.picture;
    // Read right to left: unit square to skeleton space, then the element's rectangle, then the
    // screen.
    img.transform = ctx.toScreen * place * d.transform;
    img.rect = {-0.5f, -0.5f, 1, 1};
    img.color = color * d.color;
    img.color.a *= ctx.alpha;
    // Ahead of time a slot faded out now may fade in later.
    if (ahead)
      img.color.a = 1;
    else if (img.color.a <= 0)
      continue;
    ctx.backend.DrawImage(img);
  }
}

void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) {
  ReflectGraphic(t);
  t.Field("skeletonData", &SkeletonGraphic::skeletonData)
      .Field("initialSkinName", &SkeletonGraphic::initialSkinName)
      .Field("startingAnimation", &SkeletonGraphic::startingAnimation)
      .Field("startingLoop", &SkeletonGraphic::startingLoop)
      .Field("timeScale", &SkeletonGraphic::timeScale);
}

}  // namespace platform
