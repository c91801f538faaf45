#pragma once

#include "platform/core/component.h"
#include "platform/design/type_registry.h"

namespace game {

/// The home screen's own behaviour: the home music and the start button's level number at
/// creation, the start button, the click sound for plain buttons, and a development key (D)
/// that wipes the profile and starts again from the boot screen.
class Home : public platform::Component {
 public:
  void Start() override;
  void Update() override;
  /// Saves the profile, then loads the level screen.
  void StartGame();
  void PlaySfx();

  static void Reflect(platform::TypeBuilder<Home>& t);
};

}  // namespace game
