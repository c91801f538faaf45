#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handles.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

/// One line of a ranking as a row shows it.
struct RankRow {
  int32_t rank = 0;
  std::string name;
  /// A country name of the name popup's table; its flag is shown beside the name.
  std::string country;
  int32_t score = 0;
};

/// The leaderboard panel: world and local tabs, a page of rows, the player's own name and
/// rank, page buttons and a loading indicator. The game has no ranking yet, so UpdatePanel()
/// leaves everything as the design made it. A ranking later fills the rows with ShowRows()
/// from UpdatePanel(); nothing else of the panel needs to change for it.
class Leaderboard : public platform::Component {
 public:
  /// Tab looks: chosen and not chosen.
  platform::PictureRef selected;
  platform::PictureRef unSelected;
  platform::Ref<platform::Image> tabWorld;
  platform::Ref<platform::Image> tabLocal;
  /// The player's own line.
  platform::Ref<platform::Label> username;
  platform::Ref<platform::Label> rank;
  /// The rows of one page, top to bottom; each has the labels "Rank", "Name" and "Score" and
  /// the image "Flag".
  std::vector<platform::ElementRef> presets;
  platform::Ref<platform::Button> left;
  platform::Ref<platform::Button> right;
  int32_t page = 0;
  bool isLocal = false;
  platform::ElementRef loading;

  /// Brings the panel up to date with the ranking. There is no ranking: it returns at once
  /// and changes nothing.
  void UpdatePanel();

  /// Writes `rows` into the rows of the page, in order; rows beyond them are hidden.
  void ShowRows(const std::vector<RankRow>& rows);

  static void Reflect(platform::TypeBuilder<Leaderboard>& t);
};

}  // namespace game
