#pragma once

#include <map>
#include <optional>
#include <vector>

#include "content/level.h"
#include "platform/core/handles.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/label.h"

namespace game {

class Game;

/// Per occupant (tower, slot, index) of the level: what the level screen found for it.
template <class T>
using OccupantTable = std::vector<std::vector<std::vector<T>>>;

/// The level being played, as one value: the level screen starts every level from a fresh
/// one, so nothing of the previous level survives. What it names on the screen is held by
/// handles, which read as null once that screen is gone; the level is a copy of the record in
/// the configuration.
struct LevelRun {
  /// The hero may be dragged (false while a move-and-fight sequence runs).
  bool draggable = true;
  /// The finger trail shows (the hero is being dragged).
  bool showTrail = false;
  /// The floor the hero was last dropped on.
  int currentTower = -1;
  int currentSlot = -1;
  int heroAtk = 0;
  /// The level played, copied when the level screen sets up.
  std::optional<Level> level;
  platform::Ref<Game> instance;
  platform::Ref<platform::SkeletonGraphic> hero;
  OccupantTable<platform::Ref<platform::SkeletonGraphic>> enemies;
  OccupantTable<platform::Ref<platform::Label>> enemiesGUI;
  platform::Ref<platform::Label> heroGUI;
  /// Cleared floors: tower, then slot.
  std::map<int, std::map<int, bool>> finishedAllSlots;
  platform::ElementRef explosionTower;
  bool hasKey = false;
  /// The floor of the latest move, which the hero's tower grows by on the next one.
  platform::ElementRef preSlot;
  platform::ElementRef heroSlot;
  /// A move-and-fight sequence is under way.
  bool sequenceRunning = false;
};

}  // namespace game
