#include "screens/library.h"

#include <limits>

#include <fmt/format.h>

#include "content/config.h"
#include "platform/core/element.h"
#include "platform/design/type_registry.h"
#include "profile/player.h"
#include "profile/seen_pieces.h"
#include "screens/panel_helpers.h"

namespace game {

using namespace platform;

namespace {
// An entry whose occupant no level holds stays locked.
constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
}  // namespace

void Library::SetUp() {
  titles = {"Bazen Hero", "Goblin", "Iron Knife", "Jade Sword", "Luccy Princess", "Mace", "Kappa"};
  infos = {
      "The hero comes from Demacia Kingdom. The princess of Demacia is kidnapped by monsters. He "
      "is on his way to rescue the princess and search for treasures in other empires.",
      "They are small, mischievous, and greedy, especially for gold and jewelry. They deal small "
      "damage.",
      "Iron Knife is a special knife forged in the Swar volcano, it causes the enemy to be "
      "injured and bleed continuously, irreparably.",
      "Jade Sword is a sword forged by the best craftsmen in Jade. It causes a huge amount of "
      "damage",
      "This is Princess of Demacia Kingdom, tied up or locked in an iron cage.\nRescue the "
      "Princess by defeating enemies.",
      "Mace is a special weapon used only by super-strong warriors. It both stuns and kills "
      "enemies even though it is a bit slow",
      "Kappa are anthropomorphic reptiles live in rivers and streams. They can spit out powerful "
      "poisons that reduce energy"};
  pieces = {"", "", "knife", "sword2", "princess", "mace", "kappa"};
  requirements = {1,
                  3,
                  5,
                  6,
                  7,
                  FirstLevelWith(EnemyType::Mace).value_or(kNever),
                  FirstLevelWith(EnemyType::Kappa).value_or(kNever)};
}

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
    const bool locked = level < requirements[i];
    panel::Show(entry, "New", !locked && i < pieces.size() && SeenPieces::IsNew(pieces[i]));
    if (locked) {
      panel::Show(entry, "Locked", true);
      panel::SetText(entry, "Locked/Text",
                     requirements[i] == kNever ? "Lv:?" : fmt::format("Lv:{}", requirements[i]));
      if (button) button->RemoveAllListeners();
      continue;
    }
    panel::Rebind(button, [self, i] {
      if (Library* l = self.Get()) l->Select(i);
    });
  }
}

void Library::Select(size_t i) {
  Element* entry = i < items.size() ? items[i].Get() : nullptr;
  if (!entry) return;
  if (i < pieces.size() && SeenPieces::IsNew(pieces[i])) {
    SeenPieces::MarkLookedAt(pieces[i]);
    panel::Show(entry, "New", false);
  }
  if (Element* old = curActive.Get()) old->SetActive(false);
  curActive = entry->Find("Active");
  if (Element* now = curActive.Get()) now->SetActive(true);
  if (Label* t = title.Get()) t->text = i < titles.size() ? titles[i] : std::string();
  if (Label* d = desc.Get()) d->text = i < infos.size() ? infos[i] : std::string();
}

void Library::Reflect(TypeBuilder<Library>& t) {
  t.Field("items", &Library::items)
      .Field("title", &Library::title)
      .Field("desc", &Library::desc)
      .Field("curActive", &Library::curActive)
      .Method("Refresh", &Library::Refresh);
}

}  // namespace game
