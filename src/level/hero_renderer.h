#pragma once

#include "platform/core/component.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/skeleton/skeleton_graphic.h"

namespace game {

/// Makes a hero picture wear the skin the player chose: at first activation, every frame
/// (nothing happens unless the skin differs) and at once when the skin changes.
class HeroRenderer : public platform::Component {
 public:
  platform::Ref<platform::SkeletonGraphic> skeletonGraphic;

  void Awake() override;
  void Start() override;
  void Update() override;
  /// Shows the skin with id `curSkinId`; an unknown id changes nothing.
  void UpdateRenderer(int curSkinId);

  /// Clears the cached skeleton data and loads it again.
  static void ReloadAnimationData(const platform::SkeletonRef& animationData);
  /// Rebuilds a picture from its data and refreshes it at once.
  static void ReinitializeComponent(platform::SkeletonGraphic* component);

  static void Reflect(platform::TypeBuilder<HeroRenderer>& t);

 private:
  void LookUp();
};

}  // namespace game
