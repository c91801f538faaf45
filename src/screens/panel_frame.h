#pragma once

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"
#include "profile/hook_list.h"

namespace game {

/// The frame every panel of the home and level screens opens in: a dimmed backdrop that closes
/// the panel when tapped, the framed window with its close button, and the pop-in (the window
/// grows from 0.8 to its full size with an out-back ease in 0.2 s). It sits on the panel's root
/// element, which is shown while the panel is open.
class PanelFrame : public platform::Component {
 public:
  /// The part that pops in; the panel's own element when unset.
  platform::ElementRef window;
  float popInFrom = 0.8f;
  float popInSeconds = 0.2f;

  /// Shows the panel with the pop-in (a panel already open stays as it is).
  void Open();
  /// Hides the panel at once.
  void Close();
  bool IsOpen() const;
  /// Button handlers: the click sound, then Open or Close.
  void TapOpen();
  void TapClose();

  /// The frame on `e` or on its nearest ancestor that has one; null when none has.
  static PanelFrame* Of(platform::Element* e);
  /// Shows `panel`, opening the frame it sits in (on it or above it) when there is one.
  static void Show(platform::Element* panel);
  /// Closes the frame `panel` sits in, or just hides `panel` when there is none.
  static void Hide(platform::Element* panel);

  /// Run whenever a panel opens, so that the screen can bring what it shows up to date.
  inline static HookList<> OnOpened;

  static void Reflect(platform::TypeBuilder<PanelFrame>& t);
};

}  // namespace game
