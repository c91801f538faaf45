#include "content/introductions.h"

#include <algorithm>
#include <array>

namespace game {

namespace {

using T = EnemyType;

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
constexpr std::array KEY_AND_LOCK{T::Key, T::Lock};
constexpr std::array CHEST{T::Chest};
constexpr std::array GOLD{T::Gold};
constexpr std::array PRINCESS{T::Princess};
constexpr std::array KAPPA{T::Kappa};

// The words every card shows, together here so that they are easy to find and to translate.
const std::array<Introduction, 16> INTRODUCTIONS{{
    {"sword", SWORD, "长剑", "走过去拿起它：攻击力加上它的数值"},
    {"knife", KNIFE, "铁刀", "走过去拿起它：攻击力加上它的数值"},
    {"shield", SHIELD, "盾牌", "走过去拿起它：攻击力加上它的数值"},
    {"shuriken", SHURIKEN, "飞镖", "走过去拿起它：攻击力加上它的数值"},
    {"mace", MACE, "狼牙棒", "走过去拿起它：攻击力加上它的数值"},
    {"pollaxe", POLLAXE, "战斧", "走过去拿起它：攻击力加上它的数值"},
    {"sword2", SWORD2, "翡翠剑", "走过去拿起它：攻击力加上它的数值"},
    {"glove", GLOVE, "拳套", "走过去拿起它：攻击力加上它的数值"},
    {"food", FOOD, "烤鸡", "吃下它：攻击力乘以它的倍数"},
    {"trap", TRAP, "陷阱", "踩上去会失去它的数值，攻击力不够就会倒下"},
    {"muzhuang", POST, "木桩", "练一练：攻击力加上它的数值，负数会减少"},
    {"key", KEY_AND_LOCK, "钥匙和锁", "先拿到钥匙，才能进入上锁的楼层"},
    {"chest", CHEST, "宝箱", "先拿到钥匙，才能打开宝箱"},
    {"gold", GOLD, "金币", "金币不改变攻击力，但也要收集"},
    {"princess", PRINCESS, "熊猫", "到它的楼层就能解救它"},
    {"kappa", KAPPA, "河童", "打败它会被吸走攻击力，吸到 0 就会倒下"},
}};

}  // namespace

std::span<const Introduction> Introductions() { return INTRODUCTIONS; }

const Introduction* IntroductionOf(EnemyType kind) {
  for (const Introduction& i : INTRODUCTIONS)
    if (std::find(i.kinds.begin(), i.kinds.end(), kind) != i.kinds.end()) return &i;
  return nullptr;
}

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
  if (number < 1 || number > static_cast<int>(config.levels.size())) return {};
  std::vector<const Introduction*> seen;
  for (int n = 1; n < number; ++n)
    for (const Introduction* i : IntroductionsIn(config.levels[static_cast<size_t>(n - 1)]))
      seen.push_back(i);
  std::vector<const Introduction*> out;
  for (const Introduction* i : IntroductionsIn(config.levels[static_cast<size_t>(number - 1)]))
    if (std::find(seen.begin(), seen.end(), i) == seen.end()) out.push_back(i);
  return out;
}

}  // namespace game
