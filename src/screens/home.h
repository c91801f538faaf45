#pragma once

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace game {

/// The home screen's own behaviour. At creation it switches to the home music, brings every
/// panel of the screen up to date from the profile in a fixed order, writes the next level
/// on the start button and opens the sign-in panel on a new day. The start button leaves for
/// the level screen; PlaySfx is the click of plain buttons; with the development flag the D
/// key wipes the profile and starts again from the boot screen.
///
/// Every panel is the first component of its kind on the screen, hidden ones included, and
/// must be there. A step that fails is logged and ends the sequence there.
class Home : public platform::Component {
 public:
  /// Development only: the level every visit to the home screen jumps to.
  static constexpr int DEV_LEVEL = 29;

  void Start() override;
  void Update() override;
  /// Saves the profile, then loads the level screen.
  void StartGame();
  void PlaySfx();

  static void Reflect(platform::TypeBuilder<Home>& t);

 private:
  void CreationSequence();
};

}  // namespace game
