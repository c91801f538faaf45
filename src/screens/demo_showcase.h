#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/design/reflect.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/label.h"

namespace game {

/// The demo screen's show: a skeleton that goes through its animations and skins, and a
/// button that counts its clicks.
class DemoShowcase : public platform::Component {
 public:
  platform::Ref<platform::SkeletonGraphic> skeleton;
  platform::Ref<platform::Label> caption;  ///< names the animation and skin shown
  platform::Ref<platform::Label> clicks;
  float period = 1.6f;  ///< seconds per animation

  void Start() override;
  void Update() override;
  void Click();

  static void Reflect(platform::TypeBuilder<DemoShowcase>& t);

 private:
  void Show();
  std::vector<std::string> animations_;
  std::vector<std::string> skins_;
  size_t step_ = 0;
  float elapsed_ = 0;
  int clickCount_ = 0;
};

}  // namespace game
