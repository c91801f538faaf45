/*
 * Tests a text field by feeding it clicks, keys, typed UTF-8 text and IME compositions, then
 * comparing the text it holds with what its label shows. The two differ on purpose: the label may
 * add a caret or a composition, or hide characters behind a mask, while Text() stays what was
 * typed. Listeners on the first field record value changes and ends of editing, so tests can also
 * see that rejected input reports nothing. The last test follows the platform's text entry switch,
 * which depends on fields being shown and not on focus.
 */
#include "platform/ui/text_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/element.h"
#include "platform/design/design_loader.h"
#include "support/harness.h"

using namespace platform;
using platform::design::Instantiate;

namespace {

// Two fields are needed to follow focus. Name has a placeholder, a highlight and Id as its next
// field; Id has no next field and keeps two characters visible when masked.
class TextInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Name", "rect": {"pos": [0, 300], "size": [600, 100]},
       "components": [{"type": "Image"},
                      {"type": "TextInput", "textLabel": "Canvas/Name/Text",
                       "placeholder": "Canvas/Name/Hint", "highlight": "Canvas/Name/Glow",
                       "next": "Canvas/Id"}],
       "children": [
         {"name": "Glow", "active": false, "components": [{"type": "Image"}]},
         {"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Label"}]},
         {"name": "Hint", "rect": {"stretch": true},
          "components": [{"type": "Label", "text": "Your name"}]}]},
      {"name": "Id", "rect": {"pos": [0, 100], "size": [600, 100]},
       "components": [{"type": "Image"},
                      {"type": "TextInput", "textLabel": "Canvas/Id/Text", "maskKeep": 2}],
       "children": [
         {"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Label"}]}]},
      {"name": "Elsewhere", "rect": {"pos": [0, -300], "size": [300, 100]},
       "components": [{"type": "Image"}]}]}]})");
    input = h.Find("Canvas/Name")->GetComponent<TextInput>();
    input->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    input->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
  }
  // Text goes to whichever field has the focus when the frame runs, so a test must focus one
  // first.
  void Type(const std::string& utf8) {
    h.backend.QueueText(utf8);
    h.Frames(1);
  }
  /// What the field shows, the caret aside.
  std::string Shown() {
    std::string shown = h.LabelText("Canvas/Name/Text");
    // Cuts a single byte, which relies on CARET being one byte long. The caret blinks, so the
    // label may or may not end with it.
    if (shown.ends_with(TextInput::CARET)) shown.resize(shown.size() - 1);
    return shown;
  }
  bool HintShown() { return h.Visible("Canvas/Name/Hint"); }

  harness::Harness h{harness::Options().EngineOnly()};
  TextInput* input = nullptr;
  std::vector<std::string> changes, ends;
};

TEST_F(TextInputTest, TypedTextAppendsAndBackspaceRemovesOneCodePoint) {
  struct Case {
    const char* typed;
    const char* afterBackspace;
  };
  const Case cases[] = {
      {"你好", "你"},  // three bytes a character
      {"añ", "a"},     // two
      {"a😀", "a"},     // four
      {"ok", "o"},
  };
  h.Click("Canvas/Name");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    input->SetText("");
    // Comes after SetText so that the list holds just the two changes under test. A typed string
    // of two characters counts as one change.
    changes.clear();
    Type(c.typed);
    EXPECT_EQ(input->Text(), c.typed);
    EXPECT_EQ(Shown(), c.typed);
    h.PressKey(keys::Backspace);
    EXPECT_EQ(input->Text(), c.afterBackspace);
    EXPECT_EQ(Shown(), c.afterBackspace);
    EXPECT_EQ(changes, (std::vector<std::string>{c.typed, c.afterBackspace}));
  }
  input->SetText("");
  h.PressKey(keys::Backspace);  // on empty text: nothing to remove
  EXPECT_EQ(input->Text(), "");
}

TEST_F(TextInputTest, TheLimitCountsCharactersNotBytes) {
  input->characterLimit = 3;
  h.Click("Canvas/Name");
  // Six characters against a limit of 3: the text is cut after the third, which is five bytes,
  // without splitting a character.
  Type("ab你好世界");
  EXPECT_EQ(input->Text(), "ab你");
  Type("x");
  EXPECT_EQ(input->Text(), "ab你");
  EXPECT_EQ(changes.size(), 1u) << "a rejected keystroke changes nothing";
  h.PressKey(keys::Backspace);
  // After the Backspace two characters remain, so one of the two typed here still fits.
  Type("世界");
  EXPECT_EQ(input->Text(), "ab世");
  input->SetText("一二三四");
  EXPECT_EQ(input->Text(), "一二三");
}

TEST_F(TextInputTest, PlaceholderShowsOnlyWhileEmptyAndCompositionIsShownNotTyped) {
  EXPECT_TRUE(HintShown());
  h.Click("Canvas/Name");
  Input& in = h.engine().GetInput();
  // Text the IME is still composing appears after the field's text but is not part of it, so no
  // change is reported until it commits.
  in.SetComposition("ni");
  h.Frames(1);
  EXPECT_EQ(Shown(), "ni");
  EXPECT_FALSE(HintShown()) << "the composition covers the placeholder";
  EXPECT_EQ(input->Text(), "");
  h.PressKey(keys::Backspace);  // goes to the IME while it composes
  h.PressKey(keys::Return);
  // Had Return reached the field, editing would have ended here.
  EXPECT_TRUE(input->IsFocused());
  in.SetComposition("");
  Type("你");  // the IME commits
  EXPECT_EQ(input->Text(), "你");
  EXPECT_EQ(Shown(), "你");
  in.SetComposition("hao");
  h.Frames(1);
  EXPECT_EQ(Shown(), "你hao");
  in.SetComposition("");
  // The "hao" composition was never in the text, so once it is cleared Backspace removes 你 and
  // leaves the field empty.
  h.PressKey(keys::Backspace);
  EXPECT_EQ(Shown(), "");
  EXPECT_TRUE(HintShown()) << "empty again, the caret before it";
  EXPECT_EQ(changes, (std::vector<std::string>{"你", ""}));
}

TEST_F(TextInputTest, TheFocusedFieldShowsACaretThatBlinksAndItsHighlight) {
  const std::string caret = TextInput::CARET;
  auto label = [&] { return h.LabelText("Canvas/Name/Text"); };
  EXPECT_FALSE(h.Visible("Canvas/Name/Glow"));
  h.Click("Canvas/Name");
  EXPECT_TRUE(h.Visible("Canvas/Name/Glow"));
  EXPECT_EQ(label(), caret);
  Type("Li");
  EXPECT_EQ(label(), "Li" + caret) << "solid while typing";
  // Typing restarts the blink with the caret on. It is off 600 ms later and on again after 1100
  // ms.
  h.AdvanceMs(600);
  EXPECT_EQ(label(), "Li") << "blinked off";
  h.AdvanceMs(500);
  EXPECT_EQ(label(), "Li" + caret);
  h.Click("Canvas/Elsewhere");
  EXPECT_EQ(label(), "Li");
  EXPECT_FALSE(h.Visible("Canvas/Name/Glow"));
}

TEST_F(TextInputTest, ReturnAndTabMoveOnToTheNextFieldWhichTakesOnlyTheNextKeys) {
  auto* id = h.Find("Canvas/Id")->GetComponent<TextInput>();
  h.Click("Canvas/Name");
  Type("Li");
  h.PressKey(keys::Tab);
  EXPECT_FALSE(input->IsFocused());
  // Id has no next field, so if it also handled this Tab it would end its own editing and lose the
  // focus.
  ASSERT_TRUE(id->IsFocused()) << "the Tab is not the next field's too";
  Type("1234");
  EXPECT_EQ(input->Text(), "Li");
  EXPECT_EQ(id->Text(), "1234");
  h.PressKey(keys::Return);
  EXPECT_FALSE(id->IsFocused()) << "the last field just ends";
}

TEST_F(TextInputTest, AMaskedFieldShowsOnlyTheEndOfItsText) {
  auto* id = h.Find("Canvas/Id")->GetComponent<TextInput>();
  id->SetText("110105199003071239");
  id->SetMasked(true);
  // The text has 18 characters and maskKeep is 2, giving 16 asterisks and the last two characters.
  EXPECT_EQ(h.LabelText("Canvas/Id/Text"), "****************39");
  EXPECT_EQ(id->Text(), "110105199003071239") << "the text itself is kept";
  id->SetText("王小明");
  // Counted in bytes, the mask would cut into a character: these three take nine bytes, and one
  // asterisk stands for the whole first one.
  EXPECT_EQ(h.LabelText("Canvas/Id/Text"), "*小明") << "whole characters";
  id->SetMasked(false);
  EXPECT_EQ(h.LabelText("Canvas/Id/Text"), "王小明");
}

TEST_F(TextInputTest, ReturnOrAPressElsewhereEndsEditing) {
  h.Click("Canvas/Name");
  Type("abc");
  h.PressKey(keys::Return);
  EXPECT_FALSE(input->IsFocused());
  EXPECT_EQ(ends, (std::vector<std::string>{"abc"}));
  Type("zzz");
  EXPECT_EQ(input->Text(), "abc") << "typing after editing ended goes nowhere";

  h.Click("Canvas/Name");
  h.Click("Canvas/Name");  // a press on the field itself keeps editing
  EXPECT_TRUE(input->IsFocused());
  Type("d");
  h.Click("Canvas/Elsewhere");
  EXPECT_FALSE(input->IsFocused());
  // Each entry is the field's whole text at the end of editing. Having just two shows that the
  // second click on the field itself did not end anything.
  EXPECT_EQ(ends, (std::vector<std::string>{"abc", "abcd"}));

  input->interactable = false;
  h.Click("Canvas/Name");
  EXPECT_FALSE(input->IsFocused());
}

TEST_F(TextInputTest, TextEntryIsOnWhileAFieldIsShownSoNoKeyOfTheFocusingClickIsLost) {
  // Leaves Name as the only field shown, so that the switch depends on it alone.
  h.Find("Canvas/Id")->SetActive(false);
  EXPECT_TRUE(h.backend.textInput) << "a field on the screen";
  // The click and the first key reach the game in the same frame.
  const Vec2 at = h.ScreenCenter(*h.Find("Canvas/Name"));
  h.backend.QueuePointer({PointerInput::Down, 0, at});
  h.Frames(1);
  h.backend.QueuePointer({PointerInput::Up, 0, at});
  // Queued behind the release in the same frame, so the click must give the focus before the text
  // is handed out, or the "W" would be lost.
  h.backend.QueueText("W");
  h.Frames(1);
  ASSERT_TRUE(input->IsFocused());
  Type("ang");
  EXPECT_EQ(input->Text(), "Wang");

  // Hidden, the field gives text entry back; two fields share it.
  Element* second = Instantiate(*h.Find("Canvas/Name"), h.Find("Canvas"));
  h.Find("Canvas/Name")->SetActive(false);
  EXPECT_TRUE(h.backend.textInput) << "the copy is still shown";
  // With the last shown field hidden, text entry goes off, and the "x" typed next reaches no
  // field.
  second->SetActive(false);
  EXPECT_FALSE(h.backend.textInput);
  Type("x");
  h.Find("Canvas/Name")->SetActive(true);
  EXPECT_TRUE(h.backend.textInput);
  EXPECT_EQ(input->Text(), "Wang") << "typed while no field was shown";
  // The copy was already hidden and had given up its share of text entry. Destroying it must not
  // give that up a second time, which would switch entry off under the visible field.
  second->Destroy();
  h.Frames(1);
  EXPECT_TRUE(h.backend.textInput);
  // Replacing the screen takes the remaining field away without hiding it first, and that has to
  // release text entry as well.
  h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
  h.Frames(1);
  EXPECT_FALSE(h.backend.textInput) << "a screen without fields";
}

}  // namespace
