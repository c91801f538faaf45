#include "platform/ui/text_input.h"

#include <algorithm>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/type_registry.h"
#include "platform/input/event_system.h"
#include "platform/text/utf8.h"

namespace platform {

namespace {

/// The first `limit` code points of `s`.
std::string FirstCodePoints(const std::string& s, size_t limit) {
  size_t count = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (IsUtf8Continuation(s[i])) continue;
    if (count == limit) return s.substr(0, i);
    ++count;
  }
  return s;
}

void RemoveLastCodePoint(std::string& s) {
  while (!s.empty() && IsUtf8Continuation(s.back())) s.pop_back();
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
  caretSince_ = GetEngine().TimeSeconds();
  Refresh();
}

void TextInput::SetMasked(bool masked) {
  masked_ = masked;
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
  if (skipInputOfFrame_ == engine.FrameCount()) {
    Refresh();
    return;
  }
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

  std::string typed = text;
  if (!input.TextTyped().empty()) {
    typed += input.TextTyped();
    if (characterLimit > 0) typed = FirstCodePoints(typed, static_cast<size_t>(characterLimit));
  }
  composition_ = input.Composition();
  // While the IME composes, Backspace and Return edit or commit the composition, not the text.
  const bool composing = !composition_.empty();
  bool done = false;
  if (!composing) {
    for (int key : input.KeysDown()) {
      if (key == keys::Backspace) RemoveLastCodePoint(typed);
      if (key == keys::Return || key == keys::Tab) done = true;
    }
  }
  if (typed != text || !input.TextTyped().empty()) caretSince_ = engine.TimeSeconds();
  if (typed != text) {
    text = std::move(typed);
    Refresh();
    onValueChanged.Invoke(text);
  } else {
    Refresh();
  }
  if (done) {
    EndEdit();
    if (TextInput* following = next.Get()) {
      following->Focus();
      // The key that moved the focus is not the next field's to read as well.
      following->skipInputOfFrame_ = engine.FrameCount();
    }
  }
}

std::string TextInput::Shown() const {
  std::string shown = focused_ ? text + composition_ : text;
  if (!masked_) return shown;
  // Code points, so that a masked name would not show half a character.
  size_t count = 0;
  for (char c : shown) count += !IsUtf8Continuation(c);
  const size_t keep = static_cast<size_t>(std::max(maskKeep, 0));
  if (count <= keep) return shown;
  size_t skipped = 0, at = 0;
  for (; at < shown.size(); ++at) {
    if (IsUtf8Continuation(shown[at])) continue;
    if (skipped == count - keep) break;
    ++skipped;
  }
  return std::string(count - keep, MASK) + shown.substr(at);
}

void TextInput::Refresh() {
  std::string shown = Shown();
  const bool empty = shown.empty();
  if (focused_ && interactable) {
    const double since = Engine::CurrentOrNull() ? GetEngine().TimeSeconds() - caretSince_ : 0;
    const bool caretOn =
        caretBlinkSeconds <= 0 || static_cast<int64_t>(since / caretBlinkSeconds) % 2 == 0;
    if (caretOn) shown += CARET;
  }
  if (Label* label = textLabel.Get()) label->SetText(std::move(shown));
  if (Label* hint = placeholder.Get()) {
    Element* e = hint->GetElement();
    if (e != GetElement()) e->SetActive(empty);
  }
  if (Element* h = highlight.Get(); h && h != GetElement()) h->SetActive(focused_);
}

void TextInput::Reflect(TypeBuilder<TextInput>& t) {
  t.Field("text", &TextInput::text)
      .Field("placeholder", &TextInput::placeholder)
      .Field("textLabel", &TextInput::textLabel)
      .Field("highlight", &TextInput::highlight)
      .Field("next", &TextInput::next)
      .Field("characterLimit", &TextInput::characterLimit)
      .Field("interactable", &TextInput::interactable)
      .Field("caretBlinkSeconds", &TextInput::caretBlinkSeconds)
      .Field("maskKeep", &TextInput::maskKeep);
}

}  // namespace platform
