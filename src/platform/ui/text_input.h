#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/design/reflect.h"
#include "platform/ui/label.h"
#include "platform/ui/listeners.h"

namespace platform {

/// A single-line text field. The platform's text entry (and IME) is on while any field is on
/// the screen, so that a key typed in the very frame of the focusing click is not lost (text
/// typed while text entry is off never reaches the game). A click focuses the field; while
/// focused, typed text is appended, Backspace removes the last character (a whole UTF-8 code
/// point), Return or a press anywhere else ends editing; text typed while no field is focused
/// goes nowhere. `textLabel` shows the
/// text followed by the IME composition in progress; the `placeholder` element shows while
/// both are empty. Its element needs a graphic that takes hits (an Image) to be clicked.
class TextInput : public Component {
 public:
  std::string text;
  Ref<Label> placeholder;
  Ref<Label> textLabel;
  int characterLimit = 0;  ///< in characters (code points); 0: no limit
  bool interactable = true;

  /// Runs with the new text whenever it changes (typing, Backspace, SetText).
  Listeners<const std::string&> onValueChanged;
  /// Runs with the text when editing ends (Return, a press elsewhere, EndEdit).
  Listeners<const std::string&> onEndEdit;

  const std::string& Text() const { return text; }
  /// Replaces the text (cut to the limit); runs onValueChanged if it changed.
  void SetText(std::string value);
  bool IsFocused() const { return focused_; }
  /// Starts editing, as a click does; nothing while not interactable.
  void Focus();
  /// Stops editing and runs onEndEdit; nothing when not editing.
  void EndEdit();

  void Start() override { Refresh(); }
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  unsigned PointerHandlers() const override { return kPointerClick; }
  void OnPointerClick(PointerEventData&) override { Focus(); }

  static void Reflect(TypeBuilder<TextInput>& t);

 private:
  void Refresh();
  void StopEditing();
  bool focused_ = false;
  bool shown_ = false;
  std::string composition_;
};

}  // namespace platform
