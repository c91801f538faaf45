#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// The achievements panel: ten achievements on levels reached, sign-in claims and skins
/// owned, each claimed once for coins, the overall "进度 n/10", and three hero skins that
/// 3, 6 and 10 claimed achievements unlock, taken by a tap on their picture.
class Achievement : public platform::Component {
 public:
  static constexpr int COUNT = 10;

  /// Card j shows achievement j: "ProgressBar/Title", "ProgressBar/Number",
  /// "ProgressBar/Progress", "Done", "Button/Bonus", "Button/ClaimButtonDeactive",
  /// "Button/ClaimButtonActive".
  std::vector<platform::ElementRef> items;
  /// The three skin bonuses; each element carries a button, and beside it under the same
  /// parent is its mark "Done1", "Done2" or "Done3".
  std::vector<platform::Ref<platform::SkeletonGraphic>> skinBonus;
  /// The home screen's quest button; its child "Noti" is the notice mark.
  platform::ElementRef questBtn;
  platform::Ref<platform::Image> progressBar;
  platform::Ref<platform::Label> progressText;
  std::vector<std::string> requirements;
  std::vector<int32_t> progresses;
  /// Coin bonuses; the design may override them.
  std::vector<int32_t> bonuses{2000, 10000, 50000, 5000, 5000, 3000, 3000, 3000, 3000, 3000};
  /// The current value and the condition of each achievement, read from the profile.
  std::vector<std::function<int32_t()>> cur;
  std::vector<std::function<bool()>> conditions;

  /// The key of what a skin just taken says: where to wear it.
  static constexpr const char* WEAR_HINT = "achievement.wear_hint";
  /// Claimed achievements that unlock each skin bonus.
  static constexpr std::array<int, 3> SKIN_THRESHOLDS{3, 6, 10};

  Achievement();

  /// Redraws the overall progress, the skin bonuses and every card, rebinds every handler and
  /// shows the notice mark exactly while something can be claimed.
  void Refresh();

  /// The id of the skin of bonus `k`: the k-th achievement skin of the configuration; 0
  /// when there is none.
  static int32_t BonusSkinId(int k);

  static void Reflect(platform::TypeBuilder<Achievement>& t);

 private:
  void SetTables();
  /// Pays achievement `j` when it is met and not yet claimed at this moment.
  void Claim(int j);
  /// Takes skin bonus `k` when its threshold is reached and the skin is not owned yet.
  void TakeSkin(int k);
};

}  // namespace game
