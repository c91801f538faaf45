#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/enemy_type.h"
#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"
#include "platform/ui/label.h"

namespace game {

/// The library: a small bestiary of the hero, enemies, weapons and the captive panda. An entry
/// unlocks when the profile's level reaches its requirement; a locked one shows the level it
/// needs on its cover, a tap on an unlocked one highlights it and shows its title and
/// description, in the player's language.
class Library : public platform::Component {
 public:
  /// The entries in table order; each has a button, a cover "Locked" with the label
  /// "Locked/Text" and a highlight "Active".
  std::vector<platform::ElementRef> items;
  std::vector<std::string> titles;
  std::vector<std::string> infos;
  /// The level each entry needs. The Mace and the Kappa have none of their own: they open
  /// with the first level of the content in which they appear.
  std::vector<int32_t> requirements;
  /// The piece each entry shows, by its introduction's id (empty: none a level introduces).
  /// An entry whose piece a level has introduced, and that has not been looked at since,
  /// carries its child "New".
  std::vector<std::string> pieces;
  /// The detail area.
  platform::Ref<platform::Label> title;
  platform::Ref<platform::Label> desc;
  /// The highlight of the entry shown in the detail area; the design gives the first one.
  platform::ElementRef curActive;

  Library() { SetUp(); }

  /// Locks and unlocks the entries by the profile's level and rebinds the unlocked ones.
  void Refresh();

  /// The number of the first configured level that holds an occupant of `kind`.
  static std::optional<int32_t> FirstLevelWith(EnemyType kind);

  static void Reflect(platform::TypeBuilder<Library>& t);

 private:
  /// Fills the three tables with the built-in entries.
  void SetUp();
  void Select(size_t i);
};

}  // namespace game
