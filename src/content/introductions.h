#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "content/config.h"
#include "content/enemy_type.h"
#include "content/level.h"

namespace game {

/// The card a level shows the first time a player meets a kind of piece: the piece, its name
/// and its rule in one line. Ordinary monsters have none (the first level teaches fighting);
/// every item, food, trap, training post, key with lock, chest, gold, the captive and every
/// monster with a rule of its own has one.
struct Introduction {
  /// How the player's record of what he has seen names it (the art's name of its first kind).
  std::string_view id;
  /// The kinds it presents, drawn side by side: a key with its lock is one card.
  std::span<const EnemyType> kinds;
  /// The keys of its name and of its rule in the string table.
  std::string_view name;
  std::string_view rule;
};

/// Every introduction, in no particular order.
std::span<const Introduction> Introductions();
/// The introduction of `kind`, or null for a kind without one.
const Introduction* IntroductionOf(EnemyType kind);
/// The introductions of the kinds `level` holds, each once, in the order the player comes to
/// them: tower by tower, floor by floor from the ground up, occupants as the hero meets them.
std::vector<const Introduction*> IntroductionsIn(const Level& level);
/// Those that `config`'s level number `number` (1-based, no wrap-around) shows a player who has
/// played every level before it in order: the introductions its pieces bring for the first time.
std::vector<const Introduction*> FirstIntroducedIn(const Config& config, int number);

/// The keys of the card's fixed words.
inline constexpr std::string_view INTRODUCTION_TITLE = "intro.title";
inline constexpr std::string_view INTRODUCTION_BUTTON = "intro.got_it";

}  // namespace game
