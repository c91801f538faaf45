/*
 * Turns a set of options into a caption and a list that exists only while open. Showing it builds
 * one element per listed option, stacks them from the top down and parents the result to the
 * dropdown's own element; hiding it destroys the whole subtree. Choosing an item goes through the
 * same value setter that code calls, which refreshes the caption before any listener runs. Items
 * are built once per opening, so a change to the listed subset closes and reopens the list. The
 * code at the end reads options from a design.
 */
#include "platform/ui/dropdown.h"

#include <algorithm>

#include "platform/core/element.h"
#include "platform/core/engine.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/input/event_system.h"
#include "platform/text/texts.h"
#include "platform/ui/button.h"
#include "platform/ui/scroll_view.h"

namespace platform {

namespace {
// The open list draws over whatever lies below the dropdown on its canvas.
constexpr int LIST_LAYER = 1000;
}  // namespace

// The template serves only as a source for clones, so it is hidden here and each clone is switched
// on again in MakeItem.
void Dropdown::Awake() {
  if (Element* t = itemTemplate.Get()) t->SetActive(false);
}

// With 3 options, 7 becomes 2 and -1 becomes 0; with none, the value is 0. The caption is
// refreshed even when the index stays the same, since the option behind it may have new text.
// Listeners run last and see the new value and caption.
void Dropdown::SetValue(int index) {
  const int last = std::max(static_cast<int>(options.size()) - 1, 0);
  index = std::clamp(index, 0, last);
  const bool changed = index != value;
  value = index;
  RefreshShownValue();
  if (changed) onValueChanged.Invoke(value);
}

// The value is untouched, but the caption may still change: after ClearOptions the value is 0, so
// the first option added becomes the one shown. An open list keeps the items it was built with.
void Dropdown::AddOptions(const std::vector<DropdownOption>& more) {
  options.insert(options.end(), more.begin(), more.end());
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const auto& t : texts) options.push_back({t, {}});
  RefreshShownValue();
}

// If none of the new indices is valid, Show returns early and an open list ends up closed.
void Dropdown::ListOnly(std::vector<int> indices) {
  listed_ = std::move(indices);
  if (IsExpanded()) {
    Hide();
    Show();
  }
}

void Dropdown::ListAll() {
  listed_.reset();
  if (IsExpanded()) {
    Hide();
    Show();
  }
}

// Indices are checked on each call, not when set, so one that is out of range now starts to count
// once enough options are added. With 3 options, {2, 5, 0} gives {2, 0}. An unset subset means all
// options, an empty one means none.
std::vector<int> Dropdown::Listed() const {
  std::vector<int> shown;
  const int count = static_cast<int>(options.size());
  if (!listed_) {
    for (int i = 0; i < count; ++i) shown.push_back(i);
    return shown;
  }
  for (int i : *listed_)
    if (i >= 0 && i < count) shown.push_back(i);
  return shown;
}

// Drops the subset too, as its indices refer to the removed options. The value returns to 0
// without running onValueChanged.
void Dropdown::ClearOptions() {
  Hide();
  listed_.reset();
  options.clear();
  value = 0;
  RefreshShownValue();
}

// The value is a public field that a design can set without clamping, so its range is checked
// here; outside it the caption is blank and its image disabled.
void Dropdown::RefreshShownValue() {
  const bool valid = value >= 0 && value < static_cast<int>(options.size());
  const DropdownOption* shown = valid ? &options[static_cast<size_t>(value)] : nullptr;
  if (Label* label = captionText.Get()) label->text = shown ? shown->text : std::string();
  if (Image* image = captionImage.Get()) {
    image->picture = shown ? shown->picture : PictureRef{};
    image->SetEnabled(shown && !shown->picture.Empty());
  }
}

// Builds the item for one option and reports its height through `height`, which Show needs for
// stacking. The item is not yet parented; the caller owns it.
std::unique_ptr<Element> Dropdown::MakeItem(size_t index, float& height) {
  const DropdownOption& option = options[index];
  std::unique_ptr<Element> item;
  Label* label = nullptr;
  Image* picture = nullptr;
  if (Element* tpl = itemTemplate.Get()) {
    height = tpl->Size().y;
    item = design::Clone(*tpl);
    item->SetActive(true);
    label = item->GetComponentInChildren<Label>(true);
    // Searches below the root only, so a background image on the template's root is not taken for
    // the picture.
    for (const auto& child : item->Children())
      if ((picture = child->GetComponentInChildren<Image>(true))) break;
  } else {
    height = GetElement()->Size().y;
    item = std::make_unique<Element>();
    item->AddComponent<Image>()->color = {0.16f, 0.16f, 0.2f, 0.95f};
    Element* text = item->CreateChild("Label");
    text->Rect().anchorMin = {0, 0};
    text->Rect().anchorMax = {1, 1};
    text->Rect().sizeDelta = {-height, 0};  // leaves room for the picture on the left
    text->Rect().anchoredPosition = {height / 2, 0};
    label = text->AddComponent<Label>();
    label->fontSize = height * 0.5f;
    label->hAlign = HAlign::Left;
    if (!option.picture.Empty()) {
      Element* icon = item->CreateChild("Picture");
      icon->Rect().anchorMin = icon->Rect().anchorMax = {0, 0.5f};
      icon->Rect().pivot = {0, 0.5f};
      // For a height of 60 this is a 48-unit square with a margin of 6 on the left, above and
      // below.
      icon->Rect().sizeDelta = {height * 0.8f, height * 0.8f};
      icon->Rect().anchoredPosition = {height * 0.1f, 0};
      picture = icon->AddComponent<Image>();
      picture->raycastTarget = false;
    }
  }
  item->SetName("Item " + std::to_string(index));
  if (label) label->text = option.text;
  if (picture) {
    picture->picture = option.picture;
    picture->SetEnabled(!option.picture.Empty());
  }
  Button* button = item->GetComponent<Button>();
  if (!button) button = item->AddComponent<Button>();
  const int chosen = static_cast<int>(index);
  // Captures a handle, not a pointer, so a click after the dropdown has gone does nothing.
  // onValueChanged runs while the list is still open.
  button->AddListener([self = Ref<Dropdown>(this), chosen] {
    if (Dropdown* d = self.Get()) {
      d->SetValue(chosen);
      d->Hide();
    }
  });
  return item;
}

void Dropdown::Show() {
  const std::vector<int> shown = Listed();
  if (list_ || !interactable || shown.empty() || !IsActiveAndEnabled()) return;
  auto list = std::make_unique<Element>("List");
  list->SetLayer(LIST_LAYER);
  RectTransform& r = list->Rect();
  // Anchored to the dropdown's bottom edge with the pivot at its own top, so the list hangs below
  // at the dropdown's width.
  r.anchorMin = {0, 0};
  r.anchorMax = {1, 0};
  r.pivot = {0.5f, 1};
  r.anchoredPosition = {0, 0};
  std::vector<std::unique_ptr<Element>> items;
  float top = 0;
  float chosenTop = 0;
  // Three items of height 60 sit at y 0, -60 and -120. If the chosen option is not listed,
  // `chosenTop` stays 0 and a scrolling list opens at its top.
  for (const int i : shown) {
    float height = 0;
    auto item = MakeItem(static_cast<size_t>(i), height);
    if (i == value) chosenTop = top;
    RectTransform& ir = item->Rect();
    ir.anchorMin = {0, 1};
    ir.anchorMax = {1, 1};
    ir.pivot = {0.5f, 1};
    ir.sizeDelta = {0, height};
    ir.anchoredPosition = {0, -top};
    top += height;
    items.push_back(std::move(item));
  }
  if (listHeight <= 0 || top <= listHeight) {
    r.sizeDelta = {0, top};
    for (auto& item : items) list->AddChild(std::move(item));
    list_ = GetElement()->AddChild(std::move(list));
    return;
  }
  // Too long to show whole: a viewport over the items that scrolls by dragging.
  r.sizeDelta = {0, listHeight};
  // Takes drags between items, in the items' own colour so that the rows hidden at its edges
  // leave no hole.
  Color back{0.1f, 0.1f, 0.12f, 0.9f};
  if (Element* tpl = itemTemplate.Get())
    if (Image* image = tpl->GetComponent<Image>()) back = image->color;
  list->AddComponent<Image>()->color = back;
  auto content = std::make_unique<Element>("Content");
  RectTransform& cr = content->Rect();
  cr.anchorMin = {0, 1};
  cr.anchorMax = {1, 1};
  cr.pivot = {0.5f, 1};
  cr.sizeDelta = {0, top};
  for (auto& item : items) content->AddChild(std::move(item));
  Element* contentRaw = list->AddChild(std::move(content));
  auto* scroll = list->AddComponent<ScrollView>();
  scroll->horizontal = false;
  scroll->content = contentRaw;
  list_ = GetElement()->AddChild(std::move(list));
  // Opens at the chosen option, and hides the items outside before the list is first drawn.
  const float range = top - listHeight;
  // Position 1 is the top and 0 the bottom. Ten items of 60 in a height of 240 leave a range of
  // 360: a chosen item at 240 gives about 0.33, and one at 480 is clamped to 0. The range is above
  // zero here, as shorter lists returned earlier.
  scroll->SetNormalizedPosition({0, 1 - std::clamp(chosenTop / range, 0.0f, 1.0f)});
  scroll->Update();
}

Element* Dropdown::Items() const {
  Element* list = list_.Get();
  if (!list) return nullptr;
  Element* content = list->Find("Content");
  return content && list->GetComponent<ScrollView>() ? content : list;
}

// The handle is cleared at once, so IsExpanded is false straight away and Show can build a new
// list in the same call.
void Dropdown::Hide() {
  if (Element* list = list_.Get()) list->Destroy();
  list_ = nullptr;
}

void Dropdown::OnPointerClick(PointerEventData&) {
  // While not interactable, a click does not close an open list either.
  if (!interactable) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

void Dropdown::Update() {
  if (!list_) return;
  Engine& engine = GetEngine();
  // A press outside the dropdown and its list closes the list, leaving the value as it was.
  for (const auto& e : engine.GetInput().PointerEvents()) {
    if (e.kind != PointerInput::Down) continue;
    // The list is a child of the dropdown's element, so a press on an item passes this test and
    // the list survives until the click arrives. A press that hits nothing closes it.
    Element* hit = engine.Events().Hit(e.position);
    if (!hit || !hit->IsDescendantOf(GetElement())) {
      Hide();
      return;
    }
  }
}

/// A dropdown option in a design: `{"text": "Easy", "picture": "art/ui/coin.svg"}` (or `"key"`
/// of the string table in place of the text), or just its text.
template <>
struct FieldIO<DropdownOption> {
  static void Read(DropdownOption& out, const Json& j, LoadContext& ctx, const std::string& path) {
    out = {};
    if (j.is_string()) {
      out.text = j.get<std::string>();
      return;
    }
    if (!j.is_object()) ctx.Fail(path, "expected {\"text\", \"picture\"} or a text");
    // "text" and "key" both write the option's text, so if both are present the one read later
    // wins.
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "text") {
        FieldIO<std::string>::Read(out.text, it.value(), ctx, path + "/text");
      } else if (it.key() == "key") {
        // A text of the string table, in the language shown.
        std::string key;
        FieldIO<std::string>::Read(key, it.value(), ctx, path + "/key");
        // Looked up once, while reading: the option keeps the resulting text, not the key.
        out.text = Texts::Get(key);
      } else if (it.key() == "picture")
        FieldIO<PictureRef>::Read(out.picture, it.value(), ctx, path + "/picture");
      else
        ctx.Fail(path + "/" + it.key(), "unknown key of a dropdown option");
    }
  }
  static void Copy(DropdownOption& dst, const DropdownOption& src, const CopyContext&) {
    dst = src;
  }
};

// The quoted names are what a design refers to, so renaming one breaks designs that use it.
void Dropdown::Reflect(TypeBuilder<Dropdown>& t) {
  t.Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value)
      .Field("captionText", &Dropdown::captionText)
      .Field("captionImage", &Dropdown::captionImage)
      .Field("itemTemplate", &Dropdown::itemTemplate)
      .Field("interactable", &Dropdown::interactable)
      .Field("listHeight", &Dropdown::listHeight)
      .Method("Show", &Dropdown::Show)
      .Method("Hide", &Dropdown::Hide);
}

}  // namespace platform
