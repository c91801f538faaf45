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
/// rank, page buttons and a loading indicator. The ranking comes from the account platform:
/// the world tab ranks every named player by level, the local tab those of the player's own
/// country. A page that cannot be had leaves a line on the panel; the tabs and page buttons
/// go on working (a tap asks again).
class Leaderboard : public platform::Component {
 public:
  /// Tab looks: chosen and not chosen.
  platform::PictureRef selected;
  platform::PictureRef unSelected;
  platform::Ref<platform::Image> tabWorld;
  platform::Ref<platform::Image> tabLocal;
  /// The player's own line: name, rank, level and flag.
  platform::Ref<platform::Label> username;
  platform::Ref<platform::Label> rank;
  platform::Ref<platform::Label> ownLevel;
  platform::Ref<platform::Image> ownFlag;
  /// The rows of one page, top to bottom; each has the labels "Rank", "Name" and "Score" and
  /// the image "Flag".
  std::vector<platform::ElementRef> presets;
  platform::Ref<platform::Button> left;
  platform::Ref<platform::Button> right;
  int32_t page = 0;
  bool isLocal = false;
  platform::ElementRef loading;
  /// The panel's message line: a page that could not be had, or an empty ranking.
  platform::Ref<platform::Label> message;

  static constexpr const char* LIST_PATH = "/v1/rank/list";
  // Keys of the panel's messages.
  static constexpr const char* TEXT_FAILED = "leaderboard.failed";
  static constexpr const char* TEXT_EMPTY = "leaderboard.empty";
  static constexpr const char* TEXT_NO_COUNTRY = "leaderboard.no_country";

  /// The tabs and the page buttons get their handlers.
  void Start() override;

  /// Brings the panel up to date with the ranking: returns at once, having shown the loading
  /// indicator and asked the platform for the page `page` of the chosen tab (an earlier
  /// request still on its way is dropped). The rows, the player's own line and the page
  /// buttons follow its answer.
  void UpdatePanel();
  /// The tabs: the first page of each.
  void ShowWorldTab() { ShowTab(false); }
  void ShowLocalTab() { ShowTab(true); }
  /// The page buttons.
  void PreviousPage();
  void NextPage();

  /// Writes `rows` into the rows of the page, in order; rows beyond them are hidden.
  void ShowRows(const std::vector<RankRow>& rows);
  /// The player's own line from the profile: level and flag (name and rank come with a page).
  void ShowOwnRow();

  static void Reflect(platform::TypeBuilder<Leaderboard>& t);

 private:
  void ShowTab(bool local);
  platform::Task Fetch(bool local, int32_t wantedPage);
  /// The line under the rows; empty hides it.
  void ShowMessage(const std::string& text);
  void ShowTabs();
  void SetPageButtons();

  uint64_t fetch_ = 0;
  /// Players in the ranking of the tab, from the last answer; -1 before one came.
  int64_t total_ = -1;
};

}  // namespace game
