#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/screen_manager.h"
#include "platform/design/type_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// Loads the home screen behind a progress bar and lets it replace the boot screen once the
/// bar is full.
class BootLoader : public platform::Component {
 public:
  platform::Ref<platform::Image> bar;
  platform::Ref<platform::Label> percent;
  float minimumSeconds = 0.8f;  ///< the bar fills at least this slowly, so it is seen

  void Start() override;
  void Update() override;
  static void Reflect(platform::TypeBuilder<BootLoader>& t);

 private:
  std::shared_ptr<platform::AsyncScreenLoad> load_;
  float shown_ = 0;
};

}  // namespace game
