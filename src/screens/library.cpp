/*
 * Fills a list of entries that unlock by player level and shows the text of the chosen one.
 * Refresh rebuilds the tables through SetUp, then sets each entry's marks and button; an unlocked
 * entry's button leads to Select, which swaps the highlighted entry and writes its title and
 * description. The tables are parallel, so one index stands for the same entry in all of them.
 */
#include "screens/library.h"

#include <limits>

#include "content/config.h"
#include "panels/panel_helpers.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "platform/text/texts.h"
#include "profile/player.h"
#include "profile/seen_pieces.h"

namespace game {

using namespace platform;

namespace {
// An entry whose occupant no level holds stays locked.
constexpr int32_t kNever = std::numeric_limits<int32_t>::max();

// The entries' texts in the string table, in table order.
constexpr const char* kEntries[] = {"hero",  "goblin", "iron_knife", "jade_sword",
                                    "panda", "mace",   "kappa"};

}  // namespace

// Runs on every Refresh, so the two lists that grow by push_back are emptied first. A new entry
// needs a value at the same position in kEntries, pieces and requirements.
void Library::SetUp() {
  titles.clear();
  infos.clear();
  for (const char* entry : kEntries) {
    titles.push_back(Tr(std::string("library.") + entry + ".title"));
    infos.push_back(Tr(std::string("library.") + entry + ".info"));
  }
  pieces = {"", "", "knife", "sword2", "princess", "mace", "kappa"};
  requirements = {1,
                  3,
                  5,
                  6,
                  7,
                  FirstLevelWith(EnemyType::Mace).value_or(kNever),
                  FirstLevelWith(EnemyType::Kappa).value_or(kNever)};
}

// Scans levels in order and stops at the first match, so the result is the lowest level, counted
// from 1: a find in levels[0] returns 1. Gives nullopt without a config or a match, which SetUp
// turns into kNever.
std::optional<int32_t> Library::FirstLevelWith(EnemyType kind) {
  const Config* config = Config::Instance();
  if (!config) return std::nullopt;
  for (size_t n = 0; n < config->levels.size(); ++n)
    for (const Tower& tower : config->levels[n].towers)
      for (const Slot& slot : tower.slots)
        for (const Enemy& enemy : slot.enemies)
          if (enemy.type == kind) return static_cast<int32_t>(n + 1);
  return std::nullopt;
}

void Library::Refresh() {
  SetUp();
  const int32_t level = Player::Instance().CurLevelIndex();
  const Ref<Library> self(this);
  for (size_t i = 0; i < items.size() && i < requirements.size(); ++i) {
    Element* entry = items[i].Get();
    if (!entry) continue;
    Button* button = entry->GetComponent<Button>();
    // The required level itself unlocks: at level 5 an entry requiring 5 is open and one requiring
    // 6 is locked.
    const bool locked = level < requirements[i];
    panel::Show(entry, "New", !locked && i < pieces.size() && SeenPieces::IsNew(pieces[i]));
    if (locked) {
      panel::Show(entry, "Locked", true);
      panel::SetText(entry, "Locked/Text",
                     requirements[i] == kNever ? Tr("library.locked_never")
                                               : Tr("library.locked", requirements[i]));
      // Removes any earlier handler, so pressing a locked entry does not reach Select.
      if (button) button->RemoveAllListeners();
      continue;
    }
    // Captures the index by value, as the loop variable is gone by the time of a press.
    panel::Rebind(button, [self, i] {
      if (Library* l = self.Get()) l->Select(i);
    });
  }
}

// An index out of range or an unset entry leaves the current selection untouched.
void Library::Select(size_t i) {
  Element* entry = i < items.size() ? items[i].Get() : nullptr;
  if (!entry) return;
  if (i < pieces.size() && SeenPieces::IsNew(pieces[i])) {
    SeenPieces::MarkLookedAt(pieces[i]);
    panel::Show(entry, "New", false);
  }
  // The old mark goes off before the new one comes on, so choosing the same entry twice leaves its
  // mark visible.
  if (Element* old = curActive.Get()) old->SetActive(false);
  curActive = entry->Find("Active");
  if (Element* now = curActive.Get()) now->SetActive(true);
  if (Label* t = title.Get()) t->SetText(i < titles.size() ? titles[i] : std::string());
  if (Label* d = desc.Get()) d->SetText(i < infos.size() ? infos[i] : std::string());
}

void Library::Reflect(TypeBuilder<Library>& t) {
  t.Field("items", &Library::items)
      .Field("title", &Library::title)
      .Field("desc", &Library::desc)
      .Field("curActive", &Library::curActive)
      .Method("Refresh", &Library::Refresh);
}

}  // namespace game
