#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/design/assets.h"
#include "platform/render/graphic.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/skeleton.h"

namespace platform {

/// A skeletal character drawn in its element's rectangle: the skeleton's height fits the
/// rectangle's height and its origin (the feet) sits at the rectangle's bottom centre.
/// Enrols with the engine's skeleton system when enabled, which steps its animation in the
/// skeleton phase of the frame.
class SkeletonGraphic : public Graphic {
 public:
  SkeletonRef skeletonData;
  std::string initialSkinName;
  std::string startingAnimation;
  bool startingLoop = false;
  float timeScale = 1;

  SkeletonGraphic() { raycastTarget = false; }

  /// Builds the pose and animation state from the data; with `overwrite` it rebuilds even
  /// when built already (after the data or the initial skin changed).
  void Initialize(bool overwrite);
  bool IsValid() const { return skeleton_ != nullptr; }
  Skeleton* GetSkeleton() { return skeleton_.get(); }
  AnimationState* GetAnimationState() { return state_.get(); }
  std::shared_ptr<const SkeletonData> Data() const { return data_; }

  /// Plays `name` on `track`; false (and nothing changes) when the data has no such animation.
  bool SetAnimation(int track, const std::string& name, bool loop);
  bool HasAnimation(const std::string& name) const;
  std::string CurrentAnimation(int track = 0) const;
  bool SetSkin(const std::string& name);
  std::string SkinName() const;
  void SetToSetupPose();
  /// Applies the animation state and poses the bones now, so a change shows this frame.
  void Refresh();
  /// How many times the data was (re)built; the skin shop and tests look at it.
  int Builds() const { return builds_; }

  void Awake() override;
  void OnEnable() override;
  void Draw(DrawContext& ctx) override;
  /// Every attachment the skeleton may show as it moves, where it is posed now.
  void DrawAhead(DrawContext& ctx) override;
  /// Advances the animation and poses the bones: called by the engine's skeleton system in
  /// the skeleton phase.
  virtual void Step(float dt);

  static void Reflect(TypeBuilder<SkeletonGraphic>& t);

 private:
  /// Draws `draws_`; `ahead`: for getting ready, faded ones too.
  void DrawAttachments(DrawContext& ctx, bool ahead);
  std::shared_ptr<const SkeletonData> data_;
  std::unique_ptr<Skeleton> skeleton_;
  std::unique_ptr<AnimationState> state_;
  std::vector<AttachmentDraw> draws_;
  int builds_ = 0;
};

}  // namespace platform
