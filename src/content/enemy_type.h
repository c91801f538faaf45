#pragma once

#include <cstdint>

#include "content/enum_json.h"

namespace game {

/// The kind of a floor's occupant. The configuration stores each kind by its number, so the
/// numbers never change.
enum class EnemyType : int32_t {
  Monster1 = 0,
  Monster2 = 1,
  Monster3 = 2,
  Monster4 = 3,
  Monster5 = 4,
  Monster6 = 5,
  Monster7 = 6,
  Dunpai = 7,
  Huwan = 8,
  Sword = 9,
  Knife = 10,
  Gold = 11,
  Muzhuang = 12,
  Kappa = 13,
  Chest = 14,
  Key = 15,
  Lock = 16,
  Food = 17,
  Shield = 18,
  Monster10 = 19,
  Princess = 20,
  Shuriken = 21,
  Trap = 22,
  Bear = 23,
  Mace = 24,
  Pollaxe = 25,
  Sword2 = 26,
  Glove = 27,
  Monster8 = 28,
  Monster9 = 29,
  Monster11 = 30,
  Monster12 = 31,
  Monster13 = 32,
  Monster14 = 33,
  Monster15 = 34,
  Monster16 = 35,
  Monster17 = 36,
  Monster18 = 37,
  Monster19 = 38,
};

/// Number of EnemyType values.
inline constexpr int ENEMY_TYPE_COUNT = 39;

FLOORBOUND_JSON_ENUM_NUMBER(EnemyType, ENEMY_TYPE_COUNT)

}  // namespace game
