#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {

/// The settings panel: on/off rows for vibration, music and sound effects. A press flips the
/// preference, which saves the profile and redraws every settings panel of the screen; the
/// switch's knob (an element named "Knob" in the row, when there is one) slides across. The
/// home screen's panel has a fourth row, the language: a press shows the next language the
/// game speaks, keeps the pick and builds the screen again in it, with this panel open.
class Setting : public platform::Component {
 public:
  /// The rows; each holds an image named "On" and one named "Off".
  platform::ElementRef vibrateGO;
  platform::ElementRef musicGO;
  platform::ElementRef soundFxGO;
  /// The rows' "On" and "Off" images, found at set-up.
  platform::ElementRef vOn, vOff;
  platform::ElementRef mOn, mOff;
  platform::ElementRef sOn, sOff;
  /// The rows' knobs, found at set-up; none in a design without them.
  platform::ElementRef vKnob, mKnob, sKnob;
  /// The toggles of vibration, music and sound effects.
  platform::Ref<platform::Button> v;
  platform::Ref<platform::Button> m;
  platform::Ref<platform::Button> s;
  /// The language row and the label naming the language shown; none on the level screen.
  platform::Ref<platform::Button> language;
  platform::Ref<platform::Label> languageText;

  void Awake() override;
  void Start() override;

  /// Flips the preference named by `x`: "v" vibration, "m" music, "s" sound effects; any other
  /// name does nothing.
  void Toggle(const std::string& x);
  /// Redraws the three rows from the profile.
  void UpdateUI();
  void UpdateVibrate(bool e);
  void UpdateMusic(bool e);
  void UpdateSoundFx(bool e);
  /// Shows the next language the game speaks, everywhere (see above).
  void SwitchLanguage();

  static void Reflect(platform::TypeBuilder<Setting>& t);

 private:
  /// Finds the row images and binds the toggles; runs at most once.
  void SetUp();
  void Show(platform::ElementRef& on, platform::ElementRef& off, platform::ElementRef& knob,
            bool e);

  bool setUp_ = false;
};

}  // namespace game
