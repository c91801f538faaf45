/*
 * Exercises a dropdown through simulated clicks on a loaded screen: opening the list, choosing,
 * closing, clamping, scrolling and filtering. A click on the dropdown builds a list element
 * beneath it with rows named after their option index; a click on a row sets the value, updates
 * the caption label and picture, notifies the listener and removes the list. The tests follow that
 * path by looking rows up by name, so the names must keep counting over the full set of options.
 * Separately, a faulty design document is loaded to check the error it raises.
 */
#include "platform/ui/dropdown.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/element.h"
#include "platform/design/design_loader.h"
#include "support/harness.h"

using namespace platform;

namespace {

// Starts at value 1, "Normal", the middle of three options. Options come as plain strings and as
// objects, and just the first has a picture, so caption tests can see the icon turn on and off.
class DropdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    h.LoadDesign(R"({"roots": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Level", "rect": {"pos": [0, 600], "size": [400, 100]},
       "components": [{"type": "Image"},
                      {"type": "Dropdown", "value": 1,
                       "options": [{"text": "Easy", "picture": "art/ui/coin.svg"}, "Normal",
                                   {"text": "Hard"}],
                       "captionText": "Canvas/Level/Caption", "captionImage": "Canvas/Level/Icon",
                       "itemTemplate": "Canvas/Level/Template"}],
       "children": [
         {"name": "Caption", "rect": {"stretch": true}, "components": [{"type": "Label"}]},
         {"name": "Icon", "rect": {"size": [80, 80]},
          "components": [{"type": "Image", "raycastTarget": false}]},
         {"name": "Template", "rect": {"size": [400, 90]}, "components": [{"type": "Image"}],
          "children": [
            {"name": "Text", "rect": {"stretch": true}, "components": [{"type": "Label"}]},
            {"name": "Picture", "rect": {"size": [60, 60]},
             "components": [{"type": "Image", "raycastTarget": false}]}]}]},
      {"name": "Elsewhere", "rect": {"pos": [0, -600], "size": [300, 100]},
       "components": [{"type": "Image"}]}]}]})");
    dropdown = h.Find("Canvas/Level")->GetComponent<Dropdown>();
    caption = h.Find("Canvas/Level/Icon")->GetComponent<Image>();
    // The listener belongs to the Dropdown just loaded, so a repeated SetUp has to add it again.
    dropdown->onValueChanged.AddListener([this](int v) { changes.push_back(v); });
  }
  std::string Caption() { return h.LabelText("Canvas/Level/Caption"); }

  harness::Harness h{harness::Options().EngineOnly()};
  Dropdown* dropdown = nullptr;
  Image* caption = nullptr;
  std::vector<int> changes;
};

TEST_F(DropdownTest, ChoosingAnOptionSetsTheValueUpdatesTheCaptionAndCloses) {
  for (bool fromTemplate : {true, false}) {
    SCOPED_TRACE(fromTemplate ? "items from the template" : "generated items");
    // Reloads the screen so that both passes start closed at value 1 with the template set. The
    // framework has already run SetUp once, so the first pass replaces a fresh screen.
    SetUp();
    if (!fromTemplate) dropdown->itemTemplate = nullptr;
    EXPECT_FALSE(h.Visible("Canvas/Level/Template")) << "the template stays hidden";
    EXPECT_EQ(Caption(), "Normal");
    EXPECT_FALSE(caption->Enabled()) << "no picture for this option";

    h.Click("Canvas/Level");
    ASSERT_TRUE(dropdown->IsExpanded());
    Element* list = h.Find("Canvas/Level/List");
    ASSERT_EQ(list->ChildCount(), 3u);
    EXPECT_EQ(h.LabelText("Canvas/Level/List/Item 2"), "Hard");
    // Screen y grows upwards here, so a lower row has the smaller y.
    EXPECT_LT(h.ScreenCenter(*list->Child(1)).y, h.ScreenCenter(*list->Child(0)).y)
        << "items go down from the dropdown";
    // In the template the row's own background is an Image as well, so the option's picture is the
    // last one found.
    auto* picture = list->Child(0)->GetComponentsInChildren<Image>(true).back();
    EXPECT_EQ(picture->picture.path, "art/ui/coin.svg");

    h.Click("Canvas/Level/List/Item 0");
    EXPECT_EQ(dropdown->Value(), 0);
    EXPECT_EQ(Caption(), "Easy");
    EXPECT_TRUE(caption->Enabled());
    EXPECT_EQ(caption->picture.path, "art/ui/coin.svg");
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(h.TryFind("Canvas/Level/List"), nullptr);
    EXPECT_EQ(changes, (std::vector<int>{0}));
    changes.clear();
  }
}

TEST_F(DropdownTest, APressOutsideOrASecondClickClosesWithoutChoosing) {
  h.Click("Canvas/Level");
  ASSERT_TRUE(dropdown->IsExpanded());
  h.Click("Canvas/Elsewhere");
  EXPECT_FALSE(dropdown->IsExpanded());
  // The first click opens the list again and the second one closes it.
  h.Click("Canvas/Level");
  h.Click("Canvas/Level");
  EXPECT_FALSE(dropdown->IsExpanded());
  // Gives the closed list a frame to leave the tree before it is looked up.
  h.Frames(1);
  EXPECT_EQ(h.TryFind("Canvas/Level/List"), nullptr);
  EXPECT_EQ(dropdown->Value(), 1);
  EXPECT_TRUE(changes.empty());
}

TEST_F(DropdownTest, ValueIsClampedAndOptionsCanBeReplaced) {
  // With three options the highest index is 2, so 7 becomes 2. The listener hears the clamped
  // value, and setting 2 afterwards adds nothing to changes.
  dropdown->SetValue(7);
  EXPECT_EQ(dropdown->Value(), 2);
  EXPECT_EQ(Caption(), "Hard");
  dropdown->SetValue(2);
  EXPECT_EQ(changes, (std::vector<int>{2})) << "setting the same value is no change";
  dropdown->ClearOptions();
  EXPECT_EQ(Caption(), "");
  dropdown->AddOptions(std::vector<std::string>{"Red", "Blue"});
  // Once the options are replaced the value points at the first of them, so the caption fills
  // without a call to SetValue.
  EXPECT_EQ(Caption(), "Red");
  h.Click("Canvas/Level");
  h.Click("Canvas/Level/List/Item 1");
  EXPECT_EQ(Caption(), "Blue");
}

TEST_F(DropdownTest, AnUnknownKeyOfAnOptionIsADesignError) {
  const char* doc = R"({"roots": [{"name": "D", "components": [
      {"type": "Dropdown", "options": [{"text": "A", "colour": "#fff"}]}]}]})";
  try {
    (void)design::BuildScreen(Json::parse(doc), "bad.json");  // only the error counts
    // FAIL records the failure and returns instead of throwing, so the catch below does not
    // swallow it.
    FAIL() << "loaded";
  } catch (const DesignError& e) {
    // The message must carry the full path to the offending key, indexes included, so that a
    // designer can find it in a large document.
    EXPECT_NE(std::string(e.what()).find("/roots/0/components/0/options/0/colour"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace

namespace {

TEST_F(DropdownTest, ALongListScrollsAndShowsOnlyWholeRows) {
  std::vector<std::string> more;
  for (int i = 0; i < 40; ++i) more.push_back("Option " + std::to_string(i));
  dropdown->AddOptions(more);
  dropdown->listHeight = 450;  // five rows of 90
  // Opening puts row 30 at the top, at 30 * 90 = 2700. All 43 rows take 3870, so the furthest
  // scroll is 3420 and the position needs no clamping.
  dropdown->SetValue(30);
  h.Click("Canvas/Level");
  ASSERT_TRUE(dropdown->IsExpanded());
  Element* items = dropdown->Items();
  ASSERT_NE(items, dropdown->List()) << "the rows sit in a scrolled content";
  EXPECT_FLOAT_EQ(dropdown->List()->Size().y, 450);
  std::vector<std::string> shown;
  for (const auto& item : items->Children())
    if (item->ActiveSelf()) shown.push_back(item->Name());
  // Opened at the chosen option, with only the rows wholly inside the list shown.
  EXPECT_EQ(shown,
            (std::vector<std::string>{"Item 30", "Item 31", "Item 32", "Item 33", "Item 34"}));
  // Rows of a scrolling list sit one level deeper, under Content; a list that fits has them
  // directly under List.
  h.Click("Canvas/Level/List/Content/Item 32");
  EXPECT_EQ(dropdown->Value(), 32);
  EXPECT_FALSE(dropdown->IsExpanded());
}

}  // namespace

namespace {

TEST_F(DropdownTest, TheListMayShowSomeOptionsInAnOrderOfItsOwnWhileTheValueCountsAll) {
  std::vector<std::string> more;
  for (int i = 0; i < 40; ++i) more.push_back("Option " + std::to_string(i));
  dropdown->AddOptions(more);  // 43 options
  dropdown->listHeight = 450;
  dropdown->ListOnly({41, 7, 99, 2});  // an index past the options is left out
  dropdown->SetValue(2);
  h.Click("Canvas/Level");
  ASSERT_TRUE(dropdown->IsExpanded());
  std::vector<std::string> shown;
  for (const auto& item : dropdown->Items()->Children()) shown.push_back(item->Name());
  // The rows follow the order given to ListOnly, yet keep the names of their places in the full
  // option list.
  EXPECT_EQ(shown, (std::vector<std::string>{"Item 41", "Item 7", "Item 2"}));
  // Three rows of 90 give 270, less than the listHeight of 450, so that height acts as an upper
  // limit.
  EXPECT_EQ(dropdown->List()->Size().y, 270) << "three rows fit without scrolling";

  // Narrowed while open: the list follows at once.
  dropdown->ListOnly({7});
  h.Frames(1);  // the list it replaces goes at the end of the frame
  ASSERT_TRUE(dropdown->IsExpanded());
  EXPECT_EQ(dropdown->Items()->ChildCount(), 1u);
  h.Click("Canvas/Level/List/Item 7");
  EXPECT_EQ(dropdown->Value(), 7);
  // The design's three options come first, so value 7 is the added option 7 - 3 = 4.
  EXPECT_EQ(Caption(), "Option 4");

  // An empty selection means no rows, not a return to the full list; ListAll does that.
  dropdown->ListOnly({});
  h.Click("Canvas/Level");
  EXPECT_FALSE(dropdown->IsExpanded()) << "nothing to list";
  dropdown->ListAll();
  h.Click("Canvas/Level");
  int inView = 0;
  for (const auto& item : dropdown->Items()->Children()) inView += item->ActiveSelf();
  EXPECT_EQ(inView, 5) << "the five rows of the long list in view";
}

}  // namespace
