#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/design/reflect.h"
#include "platform/ui/label.h"
#include "platform/ui/listeners.h"

namespace platform {

/// A single-line text field. A click focuses it and turns the platform's text entry (and IME)
/// on; while focused, typed text is appended, Backspace removes the last character (a whole
/// UTF-8 code point), Return or a press anywhere else ends editing. `textLabel` shows the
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
  void OnDisable() override;
  unsigned PointerHandlers() const override { return kPointerClick; }
  void OnPointerClick(PointerEventData&) override { Focus(); }

  static void Reflect(TypeBuilder<TextInput>& t);

 private:
  void Refresh();
  void ReleaseTextEntry();
  bool focused_ = false;
  std::string composition_;
};

}  // namespace platform
