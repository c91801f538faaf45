/*
 * Checks the path from a JSON design document to live elements. Reflection gives a component's
 * fields and methods their document names; the loader converts values, resolves element paths to
 * references and binds button clicks to methods. The later tests cover documents with mistakes,
 * whose errors carry a JSON path, missing pictures, copies of a built element and templates with
 * overrides. The component type has to be registered before a document naming it is built, which
 * is why registration comes first.
 */
#include <gtest/gtest.h>

#include "platform/core/screen_manager.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/log/log.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "support/harness.h"
#include "support/scratch_dir.h"

using namespace platform;

namespace {

// A sample of the kinds of field a document can set: numbers, a flag, text, references to an
// element, to a component and to a list of elements, and a picture. The calls list is filled by
// the methods and is not reflected.
class Wiring : public Component {
 public:
  // The defaults of these fields differ from the values in kPanel (3, 2.5 and true), so a field
  // the loader skipped would fail the test.
  int count = 0;
  float speed = 1.5f;
  bool on = false;
  std::string title;
  ElementRef target;
  // Written in a document as an element's path. The component is then looked up on that element,
  // and an element without one is an error.
  Ref<Label> label;
  std::vector<ElementRef> many;
  PictureRef picture;
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping"); }
  // Receives the "arg" of a click binding; Ping is the form without an argument.
  void Say(const std::string& what) { calls.push_back(what); }
  // The names given here are the keys a document uses. A key or method name not listed is reported
  // as an error, so a new field must be added here before a document can set it.
  static void Reflect(TypeBuilder<Wiring>& t) {
    t.Field("count", &Wiring::count)
        .Field("speed", &Wiring::speed)
        .Field("on", &Wiring::on)
        .Field("title", &Wiring::title)
        .Field("target", &Wiring::target)
        .Field("label", &Wiring::label)
        .Field("many", &Wiring::many)
        .Field("picture", &Wiring::picture)
        .Method("Ping", &Wiring::Ping)
        .Method("Say", &Wiring::Say);
  }
};

class DesignLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterComponent<Wiring>("Wiring"); }
  harness::Harness h{harness::Options().EngineOnly()};
};

// Panel refers to Title, its own child, which appears later in the text: a path can be resolved
// only once the element it names exists. Paths in a screen begin with the name of the root.
constexpr const char* kPanel = R"({"roots": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "components": [
       {"type": "Wiring", "count": 3, "speed": 2.5, "on": true, "title": "关卡",
        "target": "Canvas/Panel/Title", "label": "Canvas/Panel/Title",
        "many": ["Canvas/Panel", "Canvas/Panel/Title"]}],
     "children": [
       {"name": "Title", "rect": {"anchor": [0.5, 1], "pos": [0, -40], "size": [400, 80]},
        "components": [{"type": "Label", "text": "Hello", "hAlign": "Left"}]},
       {"name": "Go", "rect": {"size": [300, 120]}, "components": [
          {"type": "Image"},
          {"type": "Button", "onClick": [
             {"target": "Canvas/Panel", "component": "Wiring", "method": "Ping"},
             {"target": "Canvas/Panel", "component": "Wiring", "method": "Say", "arg": "v"}]}]}]}]}]})";

TEST_F(DesignLoaderTest, FieldsReferencesAndClickBindings) {
  h.LoadDesign(kPanel);
  auto* w = h.Find("Canvas/Panel")->GetComponent<Wiring>();
  EXPECT_EQ(w->count, 3);
  EXPECT_FLOAT_EQ(w->speed, 2.5f);
  EXPECT_TRUE(w->on);
  EXPECT_EQ(w->title, "关卡");
  EXPECT_EQ(w->target.Get(), h.Find("Canvas/Panel/Title"));
  EXPECT_EQ(w->label->text, "Hello");
  EXPECT_EQ(w->label->hAlign, HAlign::Left);
  ASSERT_EQ(w->many.size(), 2u);
  EXPECT_EQ(w->many[1].Get(), h.Find("Canvas/Panel/Title"));
  // One click runs both bindings in document order, first Ping, then Say with "v".
  h.Click("Canvas/Panel/Go");
  EXPECT_EQ(w->calls, (std::vector<std::string>{"ping", "v"}));
}

TEST_F(DesignLoaderTest, ErrorsNameTheDocumentAndTheJsonPath) {
  struct Case {
    const char* doc;
    const char* expected;
  };
  // Indices in the expected paths count from zero. In the last case the Button is the second
  // component of the first root, hence /roots/0/components/1, and its first binding is onClick/0.
  const Case cases[] = {
      {R"({"roots": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "bad.json: /roots/0/components/0/type: unknown component type \"Nope\""},
      {R"({"roots": [{"name": "A", "components": [{"type": "Wiring", "count": "three"}]}]})",
       "bad.json: /roots/0/components/0/count: expected a number"},
      {R"({"roots": [{"name": "A", "components": [{"type": "Wiring", "colour": 1}]}]})",
       "bad.json: /roots/0/components/0/colour: Wiring has no field \"colour\""},
      {R"({"roots": [{"name": "A", "children": [{"name": "B", "components": [
            {"type": "Wiring", "target": "A/Missing"}]}]}]})",
       "bad.json: /roots/0/children/0/components/0/target: no element at \"A/Missing\""},
      {R"({"roots": [{"name": "A", "components": [{"type": "Wiring", "label": "A"}]}]})",
       "bad.json: /roots/0/components/0/label: the element at \"A\" has no"},
      {R"({"roots": [{"template": "screens/none.json"}]})",
       "bad.json: /roots/0/template: no asset file \"screens/none.json\""},
      {R"({"roots": [{"name": "A", "rect": {"pos": [1]}}]})",
       "bad.json: /roots/0/rect/pos: expected [x, y]"},
      {R"({"roots": [{"name": "A", "colour": 1}]})",
       "bad.json: /roots/0/colour: unknown key of an element"},
      {R"({"roots": [{"name": "A", "components": [{"type": "Button", "onClick": [
            {"target": "A", "component": "Wiring", "method": "Ping"}]}]}]})",
       "bad.json: /roots/0/components/0/onClick/0/target: the element at \"A\" has no Wiring"},
      {R"({"roots": [{"name": "A", "components": [{"type": "Wiring"}, {"type": "Button", "onClick": [
            {"target": "A", "component": "Wiring", "method": "Pong"}]}]}]})",
       "bad.json: /roots/0/components/1/onClick/0/method: Wiring has no method \"Pong\""},
  };
  for (const auto& c : cases) {
    try {
      (void)design::BuildScreen(Json::parse(c.doc), "bad.json");  // only the error counts
      ADD_FAILURE() << "no error for " << c.doc;
    } catch (const DesignError& e) {
      // Compared as a fragment, because a message may go on: the case for "label" stops at "has
      // no", before the rest of the text.
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos)
          << "got: " << e.what() << "\nwanted: " << c.expected;
    }
  }
}

// A picture or a sound has a fallback (a placeholder, silence): a missing one must not keep a
// whole screen from loading, only be reported, once.
TEST_F(DesignLoaderTest, MissingPicturesAreReportedOnceAndTheScreenStillLoads) {
  const char* doc = R"({"roots": [{"name": "A", "components": [
      {"type": "Wiring", "picture": "art/none-at-all.svg"}, {"type": "Image",
       "picture": "art/none-at-all.svg"}]}]})";
  // Opened before the first load, so the lines of both loads are counted.
  log::LogCapture log;
  h.LoadDesign(doc);
  EXPECT_EQ(h.Find("A")->GetComponent<Wiring>()->picture.path, "art/none-at-all.svg");
  h.LoadDesign(doc);
  // The document names the missing picture twice and is loaded twice, which makes four chances to
  // report it; one line is expected.
  int reports = 0;
  for (const log::LogLine& line : log.Lines())
    if (line.text.find("no asset file \"art/none-at-all.svg\"") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

TEST_F(DesignLoaderTest, ACopyPointsIntoItselfAndOutsideReferencesStay) {
  h.LoadDesign(kPanel);
  Element* panel = h.Find("Canvas/Panel");
  auto* original = panel->GetComponent<Wiring>();
  Element* outside = h.Find("Canvas");
  // Becomes index 2, after the two entries from the document. It points outside the panel, so the
  // copy must keep it as it is.
  original->many.push_back(outside);
  // Changed only on the live label, to show that a copy starts from the present state and not from
  // the document.
  original->label->text = "changed at run time";

  // References into the copied subtree are moved to the matching element of the copy, while those
  // leading outside keep their target. The first entry of the list is the panel itself, so in the
  // copy it becomes the copy's root.
  Element* copy = design::Instantiate(*panel, h.Find("Canvas"));
  auto* w = copy->GetComponent<Wiring>();
  ASSERT_NE(w, original);
  EXPECT_EQ(w->target.Get(), copy->Find("Title"));
  EXPECT_EQ(w->label.Get(), copy->Find("Title")->GetComponent<Label>());
  EXPECT_EQ(w->label->text, "changed at run time");
  EXPECT_EQ(w->many[0].Get(), copy);
  EXPECT_EQ(w->many[2].Get(), outside);
  EXPECT_EQ(w->count, 3);
  // The copy's button calls the copy's component.
  copy->Find("Go")->GetComponent<Button>()->Click();
  // Click runs both bindings at once, without a frame, and leaves two calls on the copy. A binding
  // still tied to the old panel would show up in the original's list.
  EXPECT_EQ(w->calls.size(), 2u);
  EXPECT_TRUE(original->calls.empty());
}

TEST(DesignTemplates, InstancesWithOverridesKeepTheirOwnReferences) {
  RegisterComponent<Wiring>("Wiring");
  const harness::ScratchDir dir("templates");
  // Within a template a path starts below its own root: "Caption", not "Card/Caption". It
  // therefore holds whatever name or parent an instance is given.
  dir.Write("parts/card.json", R"({"name": "Card", "components": [
      {"type": "Wiring", "target": "Caption"}], "children": [
      {"name": "Caption", "components": [{"type": "Label", "text": "default"}]}]})");
  harness::Harness t{harness::Options().EngineOnly().Assets(dir.Path())};
  // An override is keyed by element path, then component type, then field. Right has none for its
  // caption and must still show "default", which proves that Left's change did not reach the
  // shared template.
  t.LoadDesign(R"({"roots": [{"name": "Canvas", "children": [
      {"template": "parts/card.json", "name": "Left",
       "overrides": {"Caption": {"components": {"Label": {"text": "左"}}}}},
      {"template": "parts/card.json", "name": "Right", "active": false}]}]})");
  EXPECT_EQ(t.LabelText("Canvas/Left/Caption"), "左");
  EXPECT_EQ(t.LabelText("Canvas/Right/Caption"), "default");
  EXPECT_FALSE(t.Visible("Canvas/Right"));
  auto* left = t.Find("Canvas/Left")->GetComponent<Wiring>();
  EXPECT_EQ(left->target.Get(), t.Find("Canvas/Left/Caption"));
}

}  // namespace
