#include "platform/ui/text_input.h"

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/input/event_system.h"

namespace platform {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// The first `limit` code points of `s`.
std::string FirstCodePoints(const std::string& s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsContinuation(s[i])) continue;
    if (count == limit) return s.substr(0, i);
    ++count;
  }
  return s;
}

void RemoveLastCodePoint(std::string& s) {
  while (!s.empty() && IsContinuation(s.back())) s.pop_back();
  if (!s.empty()) s.pop_back();
}

/// Text fields on the screen: text entry is on while there is one.
int fieldsShown = 0;

void SetTextEntry(bool on) {
  if (Engine* engine = Engine::CurrentOrNull()) engine->GetBackend().SetTextInput(on);
}

}  // namespace

void TextInput::SetText(std::string value) {
  if (characterLimit > 0) value = FirstCodePoints(value, static_cast<size_t>(characterLimit));
  const bool changed = value != text;
  text = std::move(value);
  Refresh();
  if (changed) onValueChanged.Invoke(text);
}

void TextInput::Focus() {
  if (!interactable || focused_ || !IsActiveAndEnabled()) return;
  focused_ = true;  // text entry is on already: the field is shown
  Refresh();
}

void TextInput::StopEditing() {
  focused_ = false;
  composition_.clear();
}

void TextInput::EndEdit() {
  if (!focused_) return;
  StopEditing();
  Refresh();
  onEndEdit.Invoke(text);
}

void TextInput::OnEnable() {
  if (shown_) return;
  shown_ = true;
  if (fieldsShown++ == 0) SetTextEntry(true);
}

void TextInput::OnDisable() {
  // Leaving the screen is not an edit the game asked to hear about; just give the keyboard
  // back once no field is left.
  if (focused_) StopEditing();
  if (!shown_) return;
  shown_ = false;
  if (--fieldsShown == 0) SetTextEntry(false);
}

void TextInput::Update() {
  if (!focused_) return;
  if (!interactable) {
    EndEdit();
    return;
  }
  Engine& engine = GetEngine();
  const Input& input = engine.GetInput();
  // A press that lands anywhere but on this field ends editing, as on every platform.
  for (const auto& e : input.PointerEvents()) {
    if (e.kind != PointerInput::Down) continue;
    Element* hit = engine.Events().Hit(e.position);
    if (!hit || !hit->IsDescendantOf(GetElement())) {
      EndEdit();
      return;
    }
  }

  std::string next = text;
  if (!input.TextTyped().empty()) {
    next += input.TextTyped();
    if (characterLimit > 0) next = FirstCodePoints(next, static_cast<size_t>(characterLimit));
  }
  composition_ = input.Composition();
  // While the IME composes, Backspace and Return edit or commit the composition, not the text.
  const bool composing = !composition_.empty();
  bool done = false;
  if (!composing) {
    for (int key : input.KeysDown()) {
      if (key == keys::Backspace) RemoveLastCodePoint(next);
      if (key == keys::Return) done = true;
    }
  }
  if (next != text) {
    text = std::move(next);
    Refresh();
    onValueChanged.Invoke(text);
  } else {
    Refresh();
  }
  if (done) EndEdit();
}

void TextInput::Refresh() {
  const std::string shown = focused_ ? text + composition_ : text;
  if (Label* label = textLabel.Get()) label->text = shown;
  if (Label* hint = placeholder.Get()) {
    Element* e = hint->GetElement();
    if (e != GetElement()) e->SetActive(shown.empty());
  }
}

void TextInput::Reflect(TypeBuilder<TextInput>& t) {
  t.Field("text", &TextInput::text)
      .Field("placeholder", &TextInput::placeholder)
      .Field("textLabel", &TextInput::textLabel)
      .Field("characterLimit", &TextInput::characterLimit)
      .Field("interactable", &TextInput::interactable);
}

}  // namespace platform
