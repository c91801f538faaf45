#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/design/reflect.h"

namespace game {

/// The home screen's own behaviour. At creation it switches to the home music, brings every
/// panel of the screen up to date from the profile in a fixed order, writes the next level
/// on the start button and opens the sign-in panel on a new day. From then on it keeps them up
/// to date: whenever the profile changes (a claim, a purchase, a build, a video's reward) or a
/// panel opens, every panel, price button and notice mark is drawn again from the profile in
/// the next frame's update, so none of them is ever left behind by the change of another.
/// The start button fades to the level screen; PlaySfx is the click of plain buttons; with the
/// development flag the D key wipes the profile and starts again from the boot screen.
///
/// Every panel is the first component of its kind on the screen, hidden ones included, and
/// must be there. A step that fails is logged and ends the sequence there.
class Home : public platform::Component {
 public:
  /// Development only: the level every visit to the home screen jumps to.
  static constexpr int DEV_LEVEL = 29;

  void Start() override;
  void Update() override;
  /// Saves the profile, then fades to the level screen.
  void StartGame();
  void PlaySfx();
  /// Draws every panel, button and mark of the screen again from the profile, at once.
  void Sync();

  static void Reflect(platform::TypeBuilder<Home>& t);

 private:
  using Steps = std::vector<std::pair<const char*, std::function<void()>>>;
  /// The steps that bring the panels up to date, in the order of the creation sequence.
  Steps PanelSteps();
  /// Runs `steps` in order; a failing one is logged and ends the run. Changes the steps make
  /// to the profile (a panel creating its records) do not call for another run.
  void Run(const Steps& steps, const char* what);

  bool stale_ = false;
  bool running_ = false;
};

}  // namespace game
