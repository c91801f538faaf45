#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/listeners.h"

namespace platform {

/// One choice of a dropdown: its text and an optional picture.
struct DropdownOption {
  std::string text;
  PictureRef picture;
  bool operator==(const DropdownOption&) const = default;
};

/// A button showing the chosen option; a click opens a list of the options below it, and
/// choosing one sets `value`, updates the caption, closes the list and runs onValueChanged.
/// A press outside the list closes it unchanged. With `listHeight` set, a longer list opens as
/// a viewport of that height that scrolls by dragging, opened at the chosen option; only the
/// items wholly inside it are shown (and drawn). The list may show only some of the options, in
/// an order of its own (a search, a language's order): `value` still counts all of them. The
/// list items are copies of
/// `itemTemplate` (a hidden element whose first Label shows the text and whose first Image
/// below its root shows the picture) or, without one, plain generated items.
class Dropdown : public Component {
 public:
  std::vector<DropdownOption> options;
  int value = 0;
  Ref<Label> captionText;
  Ref<Image> captionImage;
  ElementRef itemTemplate;
  bool interactable = true;
  /// Tallest the open list gets; 0: as tall as all its items.
  float listHeight = 0;

  /// Runs with the new index whenever the value changes.
  Listeners<int> onValueChanged;

  int Value() const { return value; }
  /// Chooses option `index` (clamped to the options); runs onValueChanged if it changed.
  void SetValue(int index);
  void AddOptions(const std::vector<DropdownOption>& more);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  /// The list shows these options only (indices into `options`), in this order, until
  /// ListAll(); an open list shows them at once.
  void ListOnly(std::vector<int> indices);
  void ListAll();
  /// The options the list shows, in its order.
  std::vector<int> Listed() const;
  /// Shows the chosen option's text and picture in the caption.
  void RefreshShownValue();

  /// Opens or closes the list of options.
  void Show();
  void Hide();
  bool IsExpanded() const { return static_cast<bool>(list_); }
  /// The open list, null when closed.
  Element* List() const { return list_.Get(); }
  /// The element whose children are the open list's items (the list itself unless it
  /// scrolls), null when closed.
  Element* Items() const;

  void Awake() override;
  void Start() override { RefreshShownValue(); }
  void Update() override;
  void OnDisable() override { Hide(); }
  unsigned PointerHandlers() const override { return kPointerClick; }
  void OnPointerClick(PointerEventData&) override;

  static void Reflect(TypeBuilder<Dropdown>& t);

 private:
  std::unique_ptr<Element> MakeItem(size_t index, float& height);
  ElementRef list_;
  std::optional<std::vector<int>> listed_;
};

}  // namespace platform
