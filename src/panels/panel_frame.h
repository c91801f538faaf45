#pragma once

#include <optional>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/design/reflect.h"
#include "platform/ui/image.h"
#include "profile/hook_list.h"

namespace game {

/// The frame every panel of the game opens in: a backdrop that takes the touches meant for what
/// is under it (what a tap on it does is the design's: close the panel, or go on), the framed
/// window, and the pop-in (the window grows from popInFrom of its size to its size with an
/// out-back ease in popInSeconds). It sits on the panel's root element, which is shown while
/// the panel is up.
class PanelFrame : public platform::Component {
 public:
  /// The part that pops in; the panel's own element when unset.
  platform::ElementRef window;
  /// A backdrop that fades in from clear over dimSeconds as the panel opens. One not named
  /// here is simply there, as designed, while the panel is up.
  platform::Ref<platform::Image> dim;
  float popInFrom = 0.8f;
  /// 0: the window is at its size at once.
  float popInSeconds = 0.2f;
  float dimSeconds = 0.35f;
  /// The scale the window comes to rest at.
  float windowScale = 1;

  /// Shows the panel with the pop-in (a panel already open stays as it is).
  void Open();
  /// Puts the panel up with nothing to see yet: it takes the touches, but its backdrop is clear
  /// and its window (when it is an element of its own) hidden, until Open brings them in.
  void Hold();
  /// Grows the window in again as it does when the panel opens: a panel turning to its next
  /// page.
  void PopIn();
  /// Hides the panel at once.
  void Close();
  /// Whether the panel is open (up, and not only held).
  bool IsOpen() const;
  /// Button handlers: OnTapped (the click sound), then Open or Close.
  void TapOpen();
  void TapClose();
  /// The part that pops in.
  platform::Element* Window() const;

  /// The frame on `e` or on its nearest ancestor that has one; null when none has.
  static PanelFrame* Of(platform::Element* e);
  /// Shows `panel`, opening the frame it sits in (on it or above it) when there is one.
  static void Show(platform::Element* panel);
  /// Closes the frame `panel` sits in, or just hides `panel` when there is none.
  static void Hide(platform::Element* panel);

  /// Run whenever a panel opens, so that the screen can bring what it shows up to date.
  inline static HookList<> OnOpened;
  /// Run when a button opens or closes a panel (TapOpen, TapClose): the game plays its click
  /// here.
  inline static HookList<> OnTapped;

  static void Reflect(platform::TypeBuilder<PanelFrame>& t);

 private:
  /// The backdrop's designed opacity, read before the frame first changes it.
  float DimAlpha();

  bool held_ = false;
  std::optional<float> dimAlpha_;
};

}  // namespace game
