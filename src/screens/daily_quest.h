#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/reflect.h"
#include "platform/ui/label.h"

namespace game {

/// The daily quests panel: card 0 shows the chain of the level quests (1, then 2, then 3),
/// card k >= 1 the kill quest k + 3. Each card shows its picture, title, a progress bar with
/// "n/m", the bonus and a claim button; a claim pays the bonus once. All progress is cleared
/// at the first refresh of each new day.
class DailyQuest : public platform::Component {
 public:
  /// "每日任务将于 hh:mm:ss 后刷新", rewritten every frame while the panel is shown.
  platform::Ref<platform::Label> countdown;
  /// The cards; each has "Image", "ProgressBar/Progress", "ProgressBar/Number",
  /// "ProgressBar/Title", "Done", "Button", "Button/ClaimButtonDeactive",
  /// "Button/ClaimButtonActive" and "Button/Bonus".
  std::vector<platform::ElementRef> items;
  /// The home screen's quest button; its child "Noti" is the notice mark.
  platform::ElementRef questBtn;

  void Update() override;

  /// Clears the progress on a new day, makes sure the records exist, redraws every card,
  /// rebinds the claim buttons and sets the notice mark.
  void Refresh();

  /// The level quest card 0 offers now: 1 until it is claimed, then 2, then 3.
  static int32_t CurrentLevelQuest();
  /// The countdown line for the time left until local midnight.
  static std::string CountdownText();

  static void Reflect(platform::TypeBuilder<DailyQuest>& t);

 private:
  /// Pays quest `questId` (shown on card `card`) when it is met and not yet claimed at this
  /// moment; the coins fly from the card.
  void Claim(size_t card, int32_t questId);
};

}  // namespace game
