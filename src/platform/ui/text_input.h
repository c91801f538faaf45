#pragma once

#include <cstdint>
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
/// point), Return, Tab or a press anywhere else ends editing (Return and Tab move on to `next`
/// when there is one); text typed while no field is focused goes nowhere. `textLabel` shows the
/// text followed by the IME composition in progress and, while focused, a blinking caret; the
/// `highlight` element shows while focused and the `placeholder` while the field is empty (the
/// caret stands just before it: a design sets the placeholder a little to the right). A masked
/// field shows only the last few characters of its text. Its element needs a graphic that takes
/// hits (an Image) to be clicked.
class TextInput : public Component {
 public:
  std::string text;
  Ref<Label> placeholder;
  Ref<Label> textLabel;
  /// Shown exactly while the field is focused.
  ElementRef highlight;
  /// The field that Return and Tab move on to.
  Ref<TextInput> next;
  int characterLimit = 0;  ///< in characters (code points); 0: no limit
  bool interactable = true;
  /// Seconds the caret is shown and then hidden; 0: always shown.
  float caretBlinkSeconds = 0.5f;
  /// Characters a masked field still shows at its end.
  int maskKeep = 4;

  static constexpr const char* CARET = "|";
  static constexpr char MASK = '*';

  /// Runs with the new text whenever it changes (typing, Backspace, SetText).
  Listeners<const std::string&> onValueChanged;
  /// Runs with the text when editing ends (Return, a press elsewhere, EndEdit).
  Listeners<const std::string&> onEndEdit;

  const std::string& Text() const { return text; }
  /// Replaces the text (cut to the limit); runs onValueChanged if it changed.
  void SetText(std::string value);
  bool IsFocused() const { return focused_; }
  /// What the text label shows now (without the caret).
  std::string Shown() const;
  /// Masks the text (an identity card number once it is sent), or shows it again.
  void SetMasked(bool masked);
  bool Masked() const { return masked_; }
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
  bool masked_ = false;
  double caretSince_ = 0;  ///< engine seconds when the caret last came back
  uint64_t skipInputOfFrame_ = UINT64_MAX;
  std::string composition_;
};

}  // namespace platform
