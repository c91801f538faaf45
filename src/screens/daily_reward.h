#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// The seven-day sign-in panel. Once per calendar day the next card of a seven-step sequence
/// can be claimed, at its amount or multiplied after a rewarded video; the sequence moves one
/// step per claim, however many days lie between two claims, and starts again after the
/// seventh. The state lives in the profile (claimDailyRewardIndex, lastClaimTimeStamp,
/// claimDailyRewardCounts); the profile's setters redraw the panel after every change.
class DailyReward : public platform::Component {
 public:
  /// The home screen's sign-in button; its child "Noti" is the notice mark.
  platform::ElementRef dailyBtn;
  /// Shown while no rewarded video is ready.
  platform::ElementRef fetch;
  /// Card backgrounds: the current day (claimable now or claimed today), a day to come, a day
  /// passed; the same three for the last, larger card.
  platform::PictureRef curDay, furtherDay, pastDay;
  platform::PictureRef curDay7, furtherDay7, pastDay7;

  /// Gathered from the panel's descendants by name, hidden ones included, in child order:
  /// labels "Coin", images "Done", buttons "ClaimButton", images "ClaimPendingButton" and
  /// images whose name begins with "Day". One of each per card, in card order.
  std::vector<platform::Ref<platform::Label>> coinTexts;
  std::vector<platform::Ref<platform::Image>> donePics;
  std::vector<platform::Ref<platform::Button>> claimButtons;
  std::vector<platform::Ref<platform::Image>> claimPendingButtons;
  std::vector<platform::Ref<platform::Image>> dayPics;

  void Awake() override { Gather(); }
  /// Shows `fetch` exactly while no rewarded video is ready.
  void Update() override;

  /// Writes the cards' amounts, the factor "x{n}" and the video button's multiplied amount.
  void UpdateText();
  /// Sets the notice mark, every card's look and buttons, and the video claim button.
  void UpdateClaimUI();

  /// Whether today's card can be claimed: a new day began since the last claim.
  static bool Claimable();
  /// Pays `coinAmount` and moves the sequence on, when a claim is still due at this moment
  /// (a second reward of one video, or a press that slipped through, pays nothing). Works
  /// without the panel too: a reward that arrives after the home screen was replaced keeps
  /// its profile change. With `panel` alive the coins fly from the claimed card to the
  /// balance (RewardFx). Returns whether it paid.
  static bool ClaimAct(int32_t coinAmount, platform::Ref<DailyReward> panel = {});

  static void Reflect(platform::TypeBuilder<DailyReward>& t);

 private:
  void Gather();
};

}  // namespace game
