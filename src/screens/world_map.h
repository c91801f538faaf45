#pragma once

#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/element.h"
#include "platform/core/task.h"
#include "platform/design/assets.h"
#include "platform/design/reflect.h"
#include "platform/tween/tween.h"

namespace game {

struct Castle;

/// The world map of the home screen: one map per castle of the profile, each drawing the
/// buildings that stand with the picture of their level; the build window that lists the
/// seven buildings of the current map with their price; building with the hammer and smoke;
/// and the notice marks that tell a building can be paid for.
///
/// Which marks follow what:
/// - `buildNoti` (on the button that opens the build window): a building of the current map
///   is affordable;
/// - `castleNoti` (a mark on the map itself): stands over the first affordable building of the
///   current map, hidden when there is none;
/// - `mapNoti` (on the button that lists the maps): a building of any map is affordable;
/// - the "Noti" of visit button k: a building of map k is affordable.
class WorldMap : public platform::Component {
 public:
  /// Highest build level.
  static constexpr int MAX_LEVEL = 5;
  /// Coins to raise a building from `level` to the next.
  static int Price(int level) { return level * 500 + 1000; }

  /// One map per castle, in castle order; each holds "Castle1" to "Castle7", "Hammer" and
  /// "Smoke".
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
  /// Fills the seven rows for the current castle and shows the build window.
  void OpenPopUp();
  /// Raises building `index` of the current castle one level, charges its price and plays
  /// the hammer and smoke. Refused, with the window filled again, when the building is
  /// finished or the balance no longer covers the price, or when the row was offered for
  /// another level than the building has now.
  void BuildAct(int index);

  static void Reflect(platform::TypeBuilder<WorldMap>& t);

 private:
  void SetCurMapByName(const std::string& index);
  bool Affordable(const Castle& castle, int building) const;
  void FillRow(int r, const Castle& castle);
  platform::Task Build(int index);

  /// The level each row was offered for, -1 for a row that offered nothing.
  std::array<int, 7> offered_{-1, -1, -1, -1, -1, -1, -1};
  platform::Tween hammerSwing_;
};

}  // namespace game
