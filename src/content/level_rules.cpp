#include "content/level_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "content/saturating.h"

namespace game {

namespace {

using G = OccupantGroup;
using P = AnimatedPicture;
using T = EnemyType;

// In the order of the kinds' numbers; RuleOf checks the order once.
constexpr std::array<OccupantRule, ENEMY_TYPE_COUNT> RULES{{
    {T::Monster1, G::Monster, P::Ground, true, "monster1"},
    {T::Monster2, G::Monster, P::Ground, true, "monster2"},
    {T::Monster3, G::Monster, P::Ground, true, "monster3"},
    {T::Monster4, G::Monster, P::Ground, true, "monster4"},
    {T::Monster5, G::Monster, P::Ground, true, "monster5"},
    {T::Monster6, G::Monster, P::Ground, true, "monster6"},
    {T::Monster7, G::Monster, P::Ground, true, "monster7"},
    {T::Dunpai, G::Monster, P::Ground, true, "dunpai"},
    {T::Huwan, G::Monster, P::Ground, true, "huwan"},
    {T::Sword, G::PickUpItem, P::None, true, "sword"},
    {T::Knife, G::PickUpItem, P::None, true, "knife"},
    {T::Gold, G::Gold, P::None, true, "gold"},
    {T::Muzhuang, G::TrainingPost, P::None, true, "muzhuang"},
    {T::Kappa, G::DrainingMonster, P::Ground, true, "kappa"},
    {T::Chest, G::Chest, P::Ground, true, "chest"},
    {T::Key, G::Key, P::None, true, "key"},
    {T::Lock, G::Lock, P::None, false, "lock"},
    {T::Food, G::Food, P::None, true, "food"},
    {T::Shield, G::PickUpItem, P::None, true, "shield"},
    {T::Monster10, G::Monster, P::Ground, true, "monster10"},
    {T::Princess, G::Princess, P::Ground, true, "princess"},
    {T::Shuriken, G::PickUpItem, P::None, true, "shuriken"},
    {T::Trap, G::Trap, P::Render, true, "trap"},
    {T::Bear, G::Monster, P::Ground, true, "bear"},
    {T::Mace, G::PickUpItem, P::None, true, "mace"},
    {T::Pollaxe, G::PickUpItem, P::None, true, "pollaxe"},
    {T::Sword2, G::PickUpItem, P::None, true, "sword2"},
    {T::Glove, G::PickUpItem, P::None, true, "glove"},
    {T::Monster8, G::Monster, P::Ground, true, "monster8"},
    {T::Monster9, G::Monster, P::Ground, true, "monster9"},
    {T::Monster11, G::Monster, P::Ground, true, "monster11"},
    {T::Monster12, G::Monster, P::Ground, true, "monster12"},
    {T::Monster13, G::Monster, P::Ground, true, "monster13"},
    {T::Monster14, G::Monster, P::Ground, true, "monster14"},
    {T::Monster15, G::Monster, P::Ground, true, "monster15"},
    {T::Monster16, G::Monster, P::Ground, true, "monster16"},
    {T::Monster17, G::Monster, P::Ground, true, "monster17"},
    {T::Monster18, G::Monster, P::Ground, true, "monster18"},
    {T::Monster19, G::Monster, P::Ground, true, "monster19"},
}};

constexpr bool InNumberOrder() {
  for (size_t i = 0; i < RULES.size(); ++i)
    if (static_cast<size_t>(RULES[i].type) != i) return false;
  return true;
}
static_assert(InNumberOrder(), "the rules must be listed in the order of the kinds' numbers");

// Whether a draining monster, training post or trap of `atk` would leave the hero with
// nothing.
bool Drains(int32_t atk, int32_t heroAtk) {
  return static_cast<int64_t>(atk) + static_cast<int64_t>(heroAtk) <= 0;
}

}  // namespace

std::span<const OccupantRule> OccupantRules() { return RULES; }

const OccupantRule& RuleOf(EnemyType type) {
  const auto index = static_cast<size_t>(type);
  if (index >= RULES.size())
    throw std::out_of_range(fmt::format("no occupant kind {}", static_cast<int>(type)));
  return RULES[index];
}

const char* AnimatedPictureChild(EnemyType type) {
  switch (RuleOf(type).picture) {
    case AnimatedPicture::Ground:
      return "Ground";
    case AnimatedPicture::Render:
      return "Render";
    case AnimatedPicture::None:
      break;
  }
  return nullptr;
}

std::string PicturePath(EnemyType type) {
  return "art/occupants/" + std::string(RuleOf(type).art) + ".svg";
}

std::string SkeletonPath(EnemyType type) {
  if (RuleOf(type).picture == AnimatedPicture::None) return {};
  return "skeletons/occupants/" + std::string(RuleOf(type).art) + ".json";
}

std::string LabelText(const Enemy& enemy) {
  switch (GroupOf(enemy.type)) {
    case OccupantGroup::Key:
    case OccupantGroup::Chest:
    case OccupantGroup::Princess:
      return {};  // whatever its value, it does the same: a number would only mislead
    default:
      break;
  }
  if (enemy.type != EnemyType::Food) return std::to_string(enemy.atk);
  // atk / 10 has at most one decimal, so whole tenths print exactly without float noise.
  const int64_t atk = enemy.atk;
  const int64_t whole = std::llabs(atk) / 10;
  const int64_t tenths = std::llabs(atk) % 10;
  // The multiplication sign, which both languages write: no letter beside the number.
  std::string text = "×";
  if (atk < 0) text += "-";
  text += std::to_string(whole);
  if (tenths != 0) {
    text += '.';
    text += std::to_string(tenths);
  }
  return text;
}

int32_t FoodBonus(int32_t foodAtk, int32_t heroAtk) {
  // Each step rounds to single precision on purpose: that is the game's arithmetic.
  const float factor = static_cast<float>(foodAtk) / 10.0f;
  const float less = factor - 1.0f;
  const float bonus = less * static_cast<float>(heroAtk);
  constexpr float LIMIT = 2147483520.0f;  // the largest float below 2^31
  if (std::isnan(bonus)) return 0;
  if (bonus >= LIMIT) return std::numeric_limits<int32_t>::max();
  if (bonus <= -LIMIT) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(bonus);
}

int32_t AttackAfter(int32_t heroAtk, int32_t change) { return SatAdd(heroAtk, change); }

Meeting Meet(const Enemy& occupant, int32_t heroAtk, bool hasKey, bool shown) {
  using End = Meeting::End;
  Meeting out;
  switch (GroupOf(occupant.type)) {
    case OccupantGroup::Monster:
    case OccupantGroup::DrainingMonster:
      // A draining monster that leaves the hero with nothing kills him even when he beats it:
      // it still dies and he still absorbs it, then he falls.
      if (GroupOf(occupant.type) == OccupantGroup::DrainingMonster && Drains(occupant.atk, heroAtk))
        out.end = End::Lost;
      if (heroAtk > occupant.atk) {
        out.beaten = true;
        out.atkChange = occupant.atk;
      } else {
        out.end = End::Lost;
      }
      return out;
    case OccupantGroup::PickUpItem:
    case OccupantGroup::Food:
    case OccupantGroup::Key:
      if (!shown) {
        out.passed = true;
      } else if (occupant.type == EnemyType::Key) {
        out.takesKey = true;
      } else {
        out.atkChange = GroupOf(occupant.type) == OccupantGroup::Food
                            ? FoodBonus(occupant.atk, heroAtk)
                            : occupant.atk;
      }
      return out;
    case OccupantGroup::TrainingPost:
      // The hero does not even walk to a post that would leave him with nothing.
      if (Drains(occupant.atk, heroAtk)) {
        out.end = End::Lost;
      } else {
        out.atkChange = occupant.atk;
      }
      return out;
    case OccupantGroup::Trap:
      // A trap is sprung whatever it leaves: it takes its value, and at 0 or below he falls.
      if (Drains(occupant.atk, heroAtk)) out.end = End::Lost;
      out.atkChange = occupant.atk;
      return out;
    case OccupantGroup::Chest:
      if (!hasKey) out.end = End::EndsMove;
      return out;
    case OccupantGroup::Lock:
      if (hasKey) {
        out.passed = true;
      } else {
        out.end = End::EndsMove;
      }
      return out;
    case OccupantGroup::Gold:
    case OccupantGroup::Princess:
      return out;
  }
  return out;
}

}  // namespace game
