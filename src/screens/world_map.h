#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/core/task.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/tween/tween.h"
#include "profile/offers.h"

namespace game {

struct Castle;

/// The world map of the home screen: one map per castle of the profile, each drawing the
/// buildings that stand with the picture of their level and an empty plot where none stands;
/// the build window that lists the seven buildings of the current map with their names and
/// prices; building with the hammer and smoke; and the notice marks that tell a building can be
/// paid for. A tap on a building or a plot (or on the map's mark) opens the build window at
/// that building.
///
/// Which marks follow what (all drawn from offers::CanBuild):
/// - `buildNoti` (on the button that opens the build window): a building of the current map
///   is affordable;
/// - `castleNoti` (a mark on the map itself): stands over the first affordable building of the
///   current map, hidden when there is none;
/// - `mapNoti` (on the button that lists the maps): a building of any map is affordable;
/// - the "Noti" of visit button k: a building of map k is affordable.
class WorldMap : public platform::Component {
 public:
  /// Highest build level.
  static constexpr int MAX_LEVEL = offers::MAX_BUILD_LEVEL;
  /// Coins to raise a building from `level` to the next.
  static int Price(int level) { return offers::BuildPrice(level); }
  /// The keys of the buildings' names, by position on the map (the same on every castle).
  static constexpr std::array<const char*, 7> BUILDING_NAMES{
      "building.1", "building.2", "building.3", "building.4",
      "building.5", "building.6", "building.7"};

  /// One map per castle, in castle order; each holds "Castle1" to "Castle7" (a building),
  /// "Plot1" to "Plot7" (its empty plot), "Hammer" and "Smoke".
  std::vector<platform::ElementRef> maps;
  int curMap = 0;
  platform::PictureRef active;
  platform::PictureRef deactive;
  /// The seven rows of the build window.
  std::vector<platform::ElementRef> castles;
  platform::ElementRef buildWindow;
  platform::ElementRef castleNoti;
  platform::ElementRef buildNoti;
  platform::ElementRef mapNoti;
  /// One per map; each holds a "Noti".
  std::vector<platform::ElementRef> visitBtns;

  /// Chooses the current map (the last fully built castle) and hides the build window.
  void Awake() override;

  /// Makes map `index` current and redraws.
  void SetCurMap(int index);
  /// Redraws every map and the notice marks.
  void InitMapPic();
  /// InitMapPic, and the rows of the build window when it is open.
  void Refresh();
  /// Fills the seven rows for the current castle and shows the build window.
  void OpenPopUp();
  /// The build window opened at building `index` of the current map: its row is marked and
  /// nudged so the eye finds it. -1 marks none.
  void OpenAt(int index);
  /// The map's mark: the build window at the building the mark stands over.
  void OpenAtMark();
  /// Raises building `index` of the current castle one level, charges its price and plays
  /// the hammer and smoke. Refused, with the window filled again, when the building is
  /// finished or the balance no longer covers the price, or when the row was offered for
  /// another level than the building has now.
  void BuildAct(int index);

  static void Reflect(platform::TypeBuilder<WorldMap>& t);

 private:
  void SetCurMapByName(const std::string& index);
  void OpenAtByName(const std::string& index);
  void FillRow(int r, const Castle& castle);
  void FillRows();
  platform::Task Build(int index);

  /// The level each row was offered for, -1 for a row that offered nothing.
  std::array<int, 7> offered_{-1, -1, -1, -1, -1, -1, -1};
  /// The row the window was opened at, -1 for none.
  int openedAt_ = -1;
  /// While the hammer works, the building it works on keeps its old picture: map, building
  /// and the level it shows; map -1 when no build is under way.
  struct Hammering {
    int map = -1, building = -1, level = 0;
  };
  std::vector<Hammering> hammering_;
  /// The level building `building` of map `map` shows now (its old one while hammered).
  int ShownLevel(const Castle& castle, int map, int building) const;
};

}  // namespace game
