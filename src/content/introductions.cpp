/*
 * Holds the fixed table of introduction cards and works out which of them a level brings. A kind
 * is looked up in the table, a level's occupants are turned into cards through that lookup, and a
 * level's new cards are its own less those of the levels before it. Cards are handed out as
 * pointers into the one constant table, so comparing two pointers is enough to tell whether they
 * are the same card.
 */
#include "content/introductions.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

using T = EnemyType;

// The table's spans only refer to these arrays, which must therefore outlive it; as namespace
// constants they do.
constexpr std::array SWORD{T::Sword};
constexpr std::array KNIFE{T::Knife};
constexpr std::array SHIELD{T::Shield};
constexpr std::array SHURIKEN{T::Shuriken};
constexpr std::array MACE{T::Mace};
constexpr std::array POLLAXE{T::Pollaxe};
constexpr std::array SWORD2{T::Sword2};
constexpr std::array GLOVE{T::Glove};
constexpr std::array FOOD{T::Food};
constexpr std::array TRAP{T::Trap};
constexpr std::array POST{T::Muzhuang};
// Both kinds lead to one card, so a level holding a key and its lock gets it once.
constexpr std::array KEY_AND_LOCK{T::Key, T::Lock};
constexpr std::array CHEST{T::Chest};
constexpr std::array GOLD{T::Gold};
constexpr std::array PRINCESS{T::Princess};
constexpr std::array KAPPA{T::Kappa};

// The keys of the words every card shows (assets/texts/strings.json).
const std::array<Introduction, 16> INTRODUCTIONS{{
    {"sword", SWORD, "intro.sword.name", "intro.rule.pick_up"},
    {"knife", KNIFE, "intro.knife.name", "intro.rule.pick_up"},
    {"shield", SHIELD, "intro.shield.name", "intro.rule.pick_up"},
    {"shuriken", SHURIKEN, "intro.shuriken.name", "intro.rule.pick_up"},
    {"mace", MACE, "intro.mace.name", "intro.rule.pick_up"},
    {"pollaxe", POLLAXE, "intro.pollaxe.name", "intro.rule.pick_up"},
    {"sword2", SWORD2, "intro.sword2.name", "intro.rule.pick_up"},
    {"glove", GLOVE, "intro.glove.name", "intro.rule.pick_up"},
    {"food", FOOD, "intro.food.name", "intro.rule.food"},
    {"trap", TRAP, "intro.trap.name", "intro.rule.trap"},
    {"muzhuang", POST, "intro.muzhuang.name", "intro.rule.post"},
    {"key", KEY_AND_LOCK, "intro.key.name", "intro.rule.key"},
    {"chest", CHEST, "intro.chest.name", "intro.rule.chest"},
    {"gold", GOLD, "intro.gold.name", "intro.rule.gold"},
    {"princess", PRINCESS, "intro.princess.name", "intro.rule.panda"},
    {"kappa", KAPPA, "intro.kappa.name", "intro.rule.kappa"},
}};

}  // namespace

std::span<const Introduction> Introductions() { return INTRODUCTIONS; }

const Introduction* IntroductionOf(EnemyType kind) {
  // Iterates by reference so that the address returned is the table entry's, not a loop copy's.
  for (const Introduction& i : INTRODUCTIONS)
    if (std::find(i.kinds.begin(), i.kinds.end(), kind) != i.kinds.end()) return &i;
  return nullptr;
}

// Occupants are read from the back, the last being met first: enemies {Gold, Lock, Key} give the
// key card, nothing more for Lock, then gold.
std::vector<const Introduction*> IntroductionsIn(const Level& level) {
  std::vector<const Introduction*> out;
  for (const Tower& tower : level.towers)
    for (const Slot& slot : tower.slots)
      for (auto e = slot.enemies.rbegin(); e != slot.enemies.rend(); ++e)
        if (const Introduction* i = IntroductionOf(e->type);
            i && std::find(out.begin(), out.end(), i) == out.end())
          out.push_back(i);
  return out;
}

std::vector<const Introduction*> FirstIntroducedIn(const Config& config, int number) {
  // Guards the `number - 1` index below; 0 or a number past the last level gives an empty list.
  if (number < 1 || number > static_cast<int>(config.levels.size())) return {};
  std::vector<const Introduction*> seen;
  // Repeats across levels stay in `seen`, which is only searched. For level 1 the loop does not
  // run, so all its cards count as new.
  for (int n = 1; n < number; ++n)
    for (const Introduction* i : IntroductionsIn(config.levels[static_cast<size_t>(n - 1)]))
      seen.push_back(i);
  std::vector<const Introduction*> out;
  for (const Introduction* i : IntroductionsIn(config.levels[static_cast<size_t>(number - 1)]))
    if (std::find(seen.begin(), seen.end(), i) == seen.end()) out.push_back(i);
  return out;
}

}  // namespace game
