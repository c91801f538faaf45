/*
 * Judges a level in two halves: its data alone, and the element tree built from a template
 * document against that data. What is found is gathered as a list of LevelProblem instead of being
 * thrown. ValidateLevel drives the full path: the data rules, then the document (generated or read
 * from the assets), the fit of the standard layout, the search for a winning order of drops, and
 * last TemplateChecker. That class scans the raw JSON before it builds the tree, and its tree
 * checks share root_ and map_, which are set only once the build has succeeded. A stage that has
 * nothing usable to work on is skipped.
 */
#include "content/level_validator.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <tuple>

#include "content/level_layout.h"
#include "content/level_map.h"
#include "content/level_rules.h"
#include "content/level_solver.h"
#include "platform/core/element.h"
#include "platform/core/resources.h"
#include "platform/design/design_loader.h"
#include "platform/design/type_registry.h"
#include "platform/render/particle_system.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/skeleton/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"

namespace game {

namespace {

using platform::Element;
using platform::Json;
namespace names = level_names;

// Joins the art name from the rule table with the enum's number, so that a message can be matched
// to either.
std::string Describe(EnemyType type) {
  return std::string(RuleOf(type).art) + " (" + std::to_string(static_cast<int>(type)) + ")";
}

// Both indices are zero-based, as in the data: t = 0 and s = 1 give "towers[0].slots[1]".
std::string SlotPath(size_t t, size_t s) {
  return "towers[" + std::to_string(t) + "].slots[" + std::to_string(s) + "]";
}

// The error_code overload turns a path that cannot be examined into false instead of an exception.
// A directory also counts as no file.
bool FileExists(const std::string& assetPath) {
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::Resources::Root() / assetPath, ec);
}

// Element path from the template root (the root itself is "").
std::string PathOf(const Element* e, const Element* root) {
  // Climbs from the element to the root and puts each name in front of what is there already:
  // "ItemLock", then "Slot2_1/ItemLock", then "VisitTower0/Slot2_1/ItemLock". The root's own name
  // is left out, so that paths read the same as those ScanAssets builds from the document.
  std::string path;
  for (; e && e != root; e = e->Parent()) path = path.empty() ? e->Name() : e->Name() + "/" + path;
  return path;
}

// Goes by the name in the type registry, so a component can be asked for without including its
// class. A component the registry does not know is passed over, which is why the types must be
// registered before a template is checked.
bool HasComponentNamed(const Element& e, std::string_view type) {
  for (const auto& c : e.Components()) {
    const platform::TypeInfo* info = platform::TypeRegistry::Get().FindFor(*c);
    if (info && info->name == type) return true;
  }
  return false;
}

// Checks one document and is then spent: Run moves the problem list out. It keeps a reference to
// the level, which must outlive it.
class TemplateChecker {
 public:
  TemplateChecker(const Level& level, int number)
      : level_(level), number_(number), skeletons_(platform::Resources::Root()) {}

  // The order matters. ScanAssets works on JSON alone and needs no tree; the build comes next;
  // root_ and map_ are set before the tree checks, which use both without testing them.
  std::vector<LevelProblem> Run(const Json& document, const std::string& name) {
    ScanAssets(document, "");
    if (!problems_.empty()) return std::move(problems_);  // loading would stop at the first
    std::unique_ptr<Element> root;
    try {
      root = platform::design::BuildTemplate(document, name);
    } catch (const platform::DesignError& e) {
      // The path is empty because no tree exists yet to name an element in.
      Add("", std::string("does not load: ") + e.what());
      return std::move(problems_);
    }
    // The local unique_ptr owns the tree and root_ only borrows it, so whatever follows root_ has
    // to happen before Run returns.
    root_ = root.get();
    map_.emplace(root_, level_);
    CheckTowers();
    CheckLabels();
    CheckHero();
    CheckSkeletons(*root_);
    return std::move(problems_);
  }

 private:
  void Add(const std::string& where, std::string what) {
    problems_.push_back({number_, where, std::move(what)});
  }
  // For use after the build only: the path is measured from root_.
  void Add(const Element* e, std::string what) { Add(PathOf(e, root_), std::move(what)); }

  // --- Assets, on the document, so that every missing file is named at once -----------------

  void ScanAssets(const Json& node, const std::string& path) {
    // Walks the document recursively, building the path as it goes. For a "template" reference
    // only the existence of the file is checked here; its contents are not opened.
    if (!node.is_object()) return;
    if (auto tpl = node.find("template");
        tpl != node.end() && tpl->is_string() && !FileExists(tpl->get<std::string>()))
      Add(path, "no template file \"" + tpl->get<std::string>() + "\"");
    if (auto comps = node.find("components"); comps != node.end() && comps->is_array()) {
      for (const Json& c : *comps) {
        if (!c.is_object()) continue;
        for (const char* key : {"picture", "skeletonData"}) {
          auto it = c.find(key);
          // An empty string means that no asset is set, which is allowed, so it must not be looked
          // up as a file.
          if (it == c.end() || !it->is_string() || it->get<std::string>().empty()) continue;
          const std::string asset = it->get<std::string>();
          if (!FileExists(asset)) {
            Add(path, std::string(key) + ": no file \"" + asset + "\"");
          } else if (std::string_view(key) == "skeletonData") {
            // Only a skeleton file that exists is opened, so a missing one gives one problem and
            // not a second about loading.
            CheckSkeletonFile(path, asset);
          }
        }
      }
    }
    if (auto kids = node.find("children"); kids != node.end() && kids->is_array()) {
      for (const Json& child : *kids) {
        // A child without a usable name appears in paths as "Element".
        const std::string childName =
            child.is_object() && child.contains("name") && child["name"].is_string()
                ? child["name"].get<std::string>()
                : std::string("Element");
        // The root contributes nothing to the path, so its children start without a slash:
        // "VisitTower0", then "VisitTower0/Slot2_1".
        ScanAssets(child, path.empty() ? childName : path + "/" + childName);
      }
    }
  }

  // Loads through the same cache that DataOf reads later.
  void CheckSkeletonFile(const std::string& path, const std::string& asset) {
    std::string error;
    auto data = skeletons_.Get(asset, &error);
    if (!data) {
      Add(path, "skeleton \"" + asset + "\" does not load: " + error);
      return;
    }
    // The asset is remembered only after it has loaded. A broken skeleton is therefore reported at
    // each element that names it, while the pictures of a good one are gone through once, and a
    // missing picture is reported under the first element that uses it.
    if (!checkedSkeletons_.insert(asset).second) return;
    for (const platform::Skin& skin : data->Skins())
      for (const auto& slot : skin.attachments)
        for (const auto& [attachment, a] : slot)
          if (!a.picture.empty() && !FileExists(a.picture))
            Add(path, "skeleton \"" + asset + "\", attachment \"" + attachment +
                          "\": no picture \"" + a.picture + "\"");
  }

  // --- Towers and floors -------------------------------------------------------------------

  void CheckTowers() {
    // Child 0 is the hero's side, so two towers need at least three children. More are accepted,
    // since only children 1 to N are read as towers.
    const size_t towers = level_.towers.size();
    if (root_->ChildCount() < towers + 1)
      Add("", "has " + std::to_string(root_->ChildCount()) +
                  " children; expected the hero's side and " + std::to_string(towers) +
                  " tower(s) after it");
    if (Element* side = root_->Child(0); side && names::IsTowerName(side->Name()))
      Add(side, "child 0 is the hero's side and must not be named \"VisitTower…\"");

    // An image named like a tower anywhere else reads as one more tower to a designer.
    std::vector<platform::Image*> images = root_->GetComponentsInChildren<platform::Image>(true);
    // Holds the images with a tower's name in the order the search returns them; the last loop
    // compares that order with the child positions.
    std::vector<Element*> named;
    for (platform::Image* image : images)
      if (names::IsTowerName(image->GetElement()->Name())) named.push_back(image->GetElement());
    for (size_t t = 0; t < towers; ++t) {
      Element* tower = map_->Tower(static_cast<int>(t));
      // The child count above has already been compared, so a tower without an element adds
      // nothing here.
      if (!tower) continue;
      if (!names::IsTowerName(tower->Name())) {
        Add(tower, "child " + std::to_string(t + 1) + " holds tower " + std::to_string(t) +
                       " and must be named \"VisitTower…\"");
        // Floors are not checked under a misnamed tower, which may be some other element
        // altogether.
        continue;
      }
      if (!tower->GetComponent<platform::Image>()) Add(tower, "a tower needs an Image");
      CheckFloors(*tower, t);
    }
    for (size_t i = 0; i < named.size(); ++i) {
      // A real tower is a direct child of the root at position 1 to N. Testing for at least 1
      // first keeps child 0 out and makes the cast to size_t sound.
      const bool isTower = named[i]->Parent() == root_ && named[i]->SiblingIndex() >= 1 &&
                           static_cast<size_t>(named[i]->SiblingIndex()) <= towers;
      if (!isTower) {
        // A stray image still takes up an index in the list. If it comes first (i = 0), the tower
        // at child 1 stands at i = 1, where child 2 is expected, and is reported as well.
        Add(named[i], "an image named \"VisitTower…\" that is not one of the towers");
      } else if (static_cast<size_t>(named[i]->SiblingIndex()) != i + 1) {
        Add(named[i], "comes as tower image " + std::to_string(i) + " but is child " +
                          std::to_string(named[i]->SiblingIndex()));
      }
    }
  }

  void CheckFloors(const Element& tower, size_t t) {
    const std::vector<Slot>& slots = level_.towers[t].slots;
    const size_t n = slots.size();
    // Unlike the towers, the number of floors must match exactly: slot s is found by counting back
    // from the end (position n - 1 - s), so one extra child would shift the slots onto the wrong
    // elements.
    if (tower.ChildCount() != n)
      Add(&tower, "has " + std::to_string(tower.ChildCount()) + " children; tower " +
                      std::to_string(t) + " has " + std::to_string(n) + " floor(s)");
    for (size_t s = 0; s < n; ++s) {
      // The map turns the slot into a position. In a tower of three floors, slot 0 is child 2 and
      // slot 2 is child 0.
      const Element* at = map_->Floor(static_cast<int>(t), static_cast<int>(s));
      if (!at) continue;
      const Element& floor = *at;
      if (!names::IsFloorName(floor.Name())) {
        Add(&floor, "holds slot " + std::to_string(s) + " and must be named \"Slot2…\"");
        continue;
      }
      if (!floor.GetComponent<platform::Image>()) Add(&floor, "a floor needs an Image");
      CheckFloor(floor, slots[s]);
    }
  }

  void CheckFloor(const Element& floor, const Slot& slot) {
    for (const char* child : {names::SPAWN_POINT, names::SELECTED})
      if (!floor.Find(child)) Add(&floor, std::string("no child \"") + child + "\"");
    // Starts at the children because the floor itself rightly bears a floor's name.
    for (const auto& child : floor.Children()) NoNestedFloors(*child);
    // One pass over the occupants decides which extra elements the floor must have, or must not
    // have.
    bool lock = false, chest = false;
    for (const Enemy& e : slot.enemies) {
      lock = lock || e.type == EnemyType::Lock;
      chest = chest || e.type == EnemyType::Chest;
    }
    const Element* itemLock = floor.Find(names::ITEM_LOCK);
    if (lock && !itemLock) Add(&floor, "no child \"ItemLock\"; the floor holds a Lock");
    // The lock is checked both ways: a Lock without "ItemLock" and an "ItemLock" without a Lock
    // are both problems.
    if (!lock && itemLock)
      Add(itemLock,
          "the floor holds no Lock, but a floor with \"ItemLock\" refuses the hero "
          "until he has a key");
    if (lock && itemLock) {
      // The picture is looked up from the floor, not from itemLock, so LOCK_PICTURE has to be a
      // path that starts at the floor.
      const Element* skeleton = floor.Find(names::LOCK_PICTURE);
      if (!skeleton) {
        Add(itemLock, "no child \"Skeleton\" (the lock's animated picture)");
      } else {
        NeedsAnimations(*skeleton, {{"Open"}});
      }
    }
    // Only the presence of the chest's picture is required; no animation is asked of it here.
    if (chest && !floor.Find(names::CHEST_PICTURE))
      Add(&floor, "no \"ItemChest/Skeleton\"; the floor holds a Chest (the hero walks to it)");
  }

  // Looks at any depth below the floor, whatever the components of the element.
  void NoNestedFloors(const Element& e) {
    if (names::IsFloorName(e.Name())) Add(&e, "an element inside a floor named \"Slot2…\"");
    for (const auto& child : e.Children()) NoNestedFloors(*child);
  }

  // --- Occupant labels, matched as the level screen matches them ---------------------------

  void CheckLabels() {
    // Occupants that got a label, as (tower, slot, index in the slot). The second pass below finds
    // those that are absent.
    std::set<std::tuple<int, int, int>> labelled;
    for (const LabelMatch& m : map_->MatchLabels()) {
      const Element* e = m.label->GetElement();
      switch (m.fit) {
        case LabelMatch::Fit::Hero:
          break;
        case LabelMatch::Fit::NotOnAFloor:
          Add(e, "an \"Attack\" label whose great-grandparent is not a floor of a tower");
          break;
        case LabelMatch::Fit::NoOccupantLeft:
          Add(e,
              "a label that fits no occupant of the floor (every one but locks has one already)");
          break;
        case LabelMatch::Fit::Occupant: {
          labelled.insert({m.floor.tower, m.floor.slot, m.index});
          // Only a label that fits an occupant carries a usable floor and index, so the data is
          // indexed in this case alone.
          const Slot& slot = level_.towers[static_cast<size_t>(m.floor.tower)]
                                 .slots[static_cast<size_t>(m.floor.slot)];
          CheckOccupant(*m.occupant, slot.enemies[static_cast<size_t>(m.index)], m.index);
          break;
        }
      }
    }
    for (size_t t = 0; t < level_.towers.size(); ++t) {
      for (size_t s = 0; s < level_.towers[t].slots.size(); ++s) {
        const std::vector<Enemy>& enemies = level_.towers[t].slots[s].enemies;
        for (size_t j = 0; j < enemies.size(); ++j) {
          // Kinds whose rule shows no label are exempt. For the others, a missing triple means
          // that no label was matched to them.
          if (!RuleOf(enemies[j].type).showsLabel ||
              labelled.count({static_cast<int>(t), static_cast<int>(s), static_cast<int>(j)}))
            continue;
          Add(FloorPath(t, s), "occupant " + std::to_string(j) + ", " + Describe(enemies[j].type) +
                                   ", has no \"Attack\" label");
        }
      }
    }
  }

  // When the floor has no element, the place in the data is named instead, as in
  // "towers[0].slots[1]", so that the problem still says where it is.
  std::string FloorPath(size_t t, size_t s) const {
    const Element* floor = map_->Floor(static_cast<int>(t), static_cast<int>(s));
    return floor ? PathOf(floor, root_) : SlotPath(t, s);
  }

  // Called with the pairing that the label matching made, so j is the occupant the label was taken
  // for, not necessarily the one the element was meant for.
  void CheckOccupant(const Element& occupant, const Enemy& enemy, int j) {
    // Only names with the occupant prefix are held to an index. An element whose name ends in 0
    // but whose label went to occupant 1 is reported; one with a name of another form is accepted.
    const std::string name = occupant.Name();
    if (name.starts_with(names::OCCUPANT_PREFIX) &&
        name != std::string(names::OCCUPANT_PREFIX) + std::to_string(j))
      Add(&occupant, "its label is taken for occupant " + std::to_string(j) + ", " +
                         Describe(enemy.type) + ": the occupant elements are out of order");
    const Element* render = LevelMap::PictureOf(&occupant);
    if (!render || !render->GetComponent<platform::Image>()) {
      Add(&occupant, "no child \"Render\" with an Image (" + Describe(enemy.type) + ")");
    }
    const OccupantRule& rule = RuleOf(enemy.type);
    // Stays null, or is set back to null, when the animated picture is absent or already reported.
    // The animation check is then skipped and does not report the same element again.
    const Element* animated = nullptr;
    if (rule.picture == AnimatedPicture::Ground) {
      animated = LevelMap::GroundOf(&occupant);
      if (!animated || !animated->GetComponent<platform::SkeletonGraphic>()) {
        Add(&occupant, "no child \"Ground\" with a SkeletonGraphic (" + Describe(enemy.type) + ")");
        animated = nullptr;
      }
    } else if (rule.picture == AnimatedPicture::Render && render) {
      animated = render;
      if (!render->GetComponent<platform::SkeletonGraphic>()) {
        Add(render, "a trap's \"Render\" needs a SkeletonGraphic");
        animated = nullptr;
      }
    }
    if (!animated) return;
    // Each inner list is a choice of spellings, so a fought enemy needs an attack and a die
    // animation, each in either case. A trap needs only "Attack", in that spelling.
    if (IsFought(enemy.type)) {
      NeedsAnimations(*animated, {{"Attack", "attack"}, {"Die", "die"}});
    } else if (enemy.type == EnemyType::Trap) {
      NeedsAnimations(*animated, {{"Attack"}});
    }
  }

  // --- The hero ----------------------------------------------------------------------------

  void CheckHero() {
    // Found in tree order, a parent before its children. The first is checked as the hero and the
    // others are only reported.
    std::vector<const Element*> heroes;
    FindHeroes(*root_, heroes);
    if (heroes.empty()) {
      Add("", "no element with HeroRenderer and SkeletonGraphic (the hero)");
      return;
    }
    for (size_t i = 1; i < heroes.size(); ++i) Add(heroes[i], "a second hero");
    const Element& hero = *heroes.front();
    if (!hero.GetComponent<platform::SkeletonGraphic>()) {
      Add(&hero, "the hero needs a SkeletonGraphic next to HeroRenderer");
    } else {
      NeedsAnimations(hero, {{"idle"}, {"attack1", "attack"}});
    }
    // From here the check climbs from the hero: "Player", the dragged element, the floor, the
    // tower. It returns as soon as a link is missing, because what lies above could not be told
    // apart.
    const Element* player = hero.Parent();
    if (!player || player->Name() != names::HERO_PLAYER) {
      Add(&hero, "the hero's parent must be named \"Player\"");
      return;
    }
    const Element* gui = player->Find(names::HERO_LABEL);
    if (!gui || !gui->GetComponent<platform::Label>())
      Add(player, "no label \"GUI/Attack\" (the hero's attack)");
    const Element* drag = player->Parent();
    // The root cannot be the dragged element, since a floor and a tower must still fit between the
    // two.
    if (!drag || drag == root_) {
      Add(player, "\"Player\" needs a parent that is dragged (Movable)");
      return;
    }
    if (!HasComponentNamed(*drag, "Movable"))
      Add(drag, "the hero's draggable element needs Movable");
    if (!drag->GetComponent<platform::Image>())
      Add(drag, "the hero's draggable element needs an Image to take the presses");
    const Element* floor = drag->Parent();
    // If the floor turns out to be the root, its parent is null and the hero is reported as having
    // no tower.
    const Element* tower = floor ? floor->Parent() : nullptr;
    if (!tower) {
      Add(drag, "the hero needs a floor inside a tower");
      return;
    }
    if (tower != root_->Child(0))
      Add(floor, "the hero's floor must be in child 0, the hero's tower");
    const Element* explosion = tower->Find(names::EXPLOSION);
    if (!explosion || !explosion->GetComponent<platform::ParticleSystem>())
      Add(tower, "no child \"ExplosionTower\" with a ParticleSystem");
    // Reached only when the chain up to the tower is whole, so player is known to be the hero's
    // own.
    CheckOtherPlayers(*root_, player);
  }

  // Goes on below a hero it has found, so a hero nested in another is counted too.
  void FindHeroes(const Element& e, std::vector<const Element*>& out) {
    if (HasComponentNamed(e, "HeroRenderer")) out.push_back(&e);
    for (const auto& child : e.Children()) FindHeroes(*child, out);
  }

  // The screen skips "Attack" labels whose grandparent is named "Player": any but the hero's
  // would silently lose an occupant's label.
  void CheckOtherPlayers(const Element& e, const Element* heroPlayer) {
    if (&e != heroPlayer && e.Name() == names::HERO_PLAYER) {
      // Find may reach further down than a direct child. Comparing the parent keeps only labels
      // right under the holder, those whose grandparent is this "Player".
      for (const auto& holder : e.Children())
        if (holder->Find(names::LABEL) && holder->Find(names::LABEL)->Parent() == holder.get())
          Add(&e, "another \"Player\" above an \"Attack\" label");
    }
    for (const auto& child : e.Children()) CheckOtherPlayers(*child, heroPlayer);
  }

  // --- Skeletons ---------------------------------------------------------------------------

  std::shared_ptr<const platform::SkeletonData> DataOf(const Element& e) {
    // Null stands for no graphic, no data set, or data that the cache could not supply.
    auto* graphic = e.GetComponent<platform::SkeletonGraphic>();
    if (!graphic || graphic->skeletonData.Empty()) return nullptr;
    return skeletons_.Get(graphic->skeletonData.path);
  }

  // Each entry lists names of which one must exist ("Attack" else "attack").
  void NeedsAnimations(const Element& e, std::initializer_list<std::vector<std::string>> names) {
    auto* graphic = e.GetComponent<platform::SkeletonGraphic>();
    if (!graphic) {
      Add(&e, "needs a SkeletonGraphic");
      return;
    }
    auto data = DataOf(e);
    if (!data) {
      Add(&e, "its SkeletonGraphic has no skeleton data");
      return;
    }
    // The outer list is "all of these", the inner one "any of these". The problem names the first
    // spelling of a choice, so the preferred one goes first.
    for (const std::vector<std::string>& choice : names) {
      bool found = false;
      for (const std::string& n : choice) found = found || data->HasAnimation(n);
      if (!found)
        Add(&e, "skeleton \"" + graphic->skeletonData.path + "\" has no animation \"" +
                    choice.front() + "\"");
    }
  }

  // Covers the whole tree, not only the elements a level needs. An empty animation or skin name
  // asks for nothing, and a graphic without data is passed over.
  void CheckSkeletons(const Element& e) {
    if (auto* graphic = e.GetComponent<platform::SkeletonGraphic>()) {
      auto data = DataOf(e);
      if (data && !graphic->startingAnimation.empty() &&
          !data->HasAnimation(graphic->startingAnimation))
        Add(&e, "starting animation \"" + graphic->startingAnimation + "\" is not in \"" +
                    graphic->skeletonData.path + "\"");
      if (data && !graphic->initialSkinName.empty() && !data->FindSkin(graphic->initialSkinName))
        Add(&e, "skin \"" + graphic->initialSkinName + "\" is not in \"" +
                    graphic->skeletonData.path + "\"");
    }
    for (const auto& child : e.Children()) CheckSkeletons(*child);
  }

  const Level& level_;
  int number_;
  platform::SkeletonCache skeletons_;
  // Skeletons whose attachment pictures have been gone through.
  std::set<std::string> checkedSkeletons_;
  Element* root_ = nullptr;
  // Optional because it can only be built once root_ exists.
  std::optional<LevelMap> map_;
  std::vector<LevelProblem> problems_;
};

// Does the standard layout fit the screen? Only generated templates are held to it.
void CheckStandardFit(const Level& level, int number, std::vector<LevelProblem>& out) {
  // Reports once, at the first tower beyond the limit: the indices start at 0, so the limit itself
  // is that tower's index.
  if (level.towers.size() > static_cast<size_t>(TOWERS_IN_VIEW_AFTER_PAN))
    out.push_back({number, "towers[" + std::to_string(TOWERS_IN_VIEW_AFTER_PAN) + "]",
                   "the camera never shows more than " + std::to_string(TOWERS_IN_VIEW_AFTER_PAN) +
                       " towers"});
  for (size_t t = 0; t < level.towers.size(); ++t) {
    if (level.towers[t].slots.size() > static_cast<size_t>(MAX_FLOORS_PER_TOWER))
      out.push_back({number, "towers[" + std::to_string(t) + "]",
                     "more than " + std::to_string(MAX_FLOORS_PER_TOWER) +
                         " floors do not fit under the top of the screen"});
    for (size_t s = 0; s < level.towers[t].slots.size(); ++s) {
      size_t shown = 0;
      // The comparison adds 0 or 1, so two enemies and a Lock count as 2. Locks take no place
      // among the occupants.
      for (const Enemy& e : level.towers[t].slots[s].enemies) shown += e.type != EnemyType::Lock;
      if (shown > static_cast<size_t>(MAX_OCCUPANTS_SHOWN))
        out.push_back({number, SlotPath(t, s),
                       "more than " + std::to_string(MAX_OCCUPANTS_SHOWN) +
                           " occupants do not fit on a floor"});
    }
  }
}

// Does some order of drops win the level, by the meeting rule?
void CheckWinnable(const Level& level, int number, int towersInViewAtStart,
                   std::vector<LevelProblem>& out) {
  SolveOptions options;
  options.towersInViewAtStart = towersInViewAtStart;
  const SolveResult r = Solve(level, options);
  // A problem only when the search ran to its end and found no win. A search that failed or broke
  // off proves nothing, and so reports nothing.
  if (r.error.empty() && r.complete && !r.solvable)
    out.push_back({number, "towers", "no order of drops wins the level"});
}

}  // namespace

// A problem of the template's root has an empty place, and the text then goes straight on: "level
// 3: has 2 children; …".
std::string ToString(const LevelProblem& problem) {
  std::string text = "level " + std::to_string(problem.level) + ": ";
  if (!problem.where.empty()) text += problem.where + ": ";
  return text + problem.what;
}

std::vector<LevelProblem> ValidateLevelData(const Level& level, int levelNumber) {
  std::vector<LevelProblem> out;
  auto add = [&](std::string where, std::string what) {
    out.push_back({levelNumber, std::move(where), std::move(what)});
  };
  if (level.towers.empty()) add("towers", "a level needs at least one tower");
  // What the occupants do is the meeting rule's to say: which one gives a key, which ones
  // stop the hero without one.
  bool key = false;
  // Counted over all towers together, for the tutorial's limit and the model's.
  size_t floors = 0;
  for (const Tower& tower : level.towers)
    for (const Slot& slot : tower.slots) {
      ++floors;
      // Once a key is found, Meet is no longer called. Where the key lies does not matter here;
      // whether the hero can reach it in time is for the search to tell.
      for (const Enemy& e : slot.enemies) key = key || Meet(e, level.heroAtk, false).takesKey;
    }
  // In level 1 a drop starts no move: the tutorial's button does, once. A second floor could
  // never be entered.
  if (levelNumber == 1 && floors > 1)
    add("towers",
        "level 1 is the tutorial's: it must have a single floor, not " + std::to_string(floors));
  if (floors > static_cast<size_t>(LevelModel::MAX_FLOORS))
    add("towers", "more than " + std::to_string(LevelModel::MAX_FLOORS) + " floors");
  for (size_t t = 0; t < level.towers.size(); ++t) {
    if (level.towers[t].slots.empty())
      add("towers[" + std::to_string(t) + "]", "a tower needs at least one floor");
    for (size_t s = 0; s < level.towers[t].slots.size(); ++s) {
      const std::vector<Enemy>& enemies = level.towers[t].slots[s].enemies;
      if (enemies.empty()) add(SlotPath(t, s), "a floor needs at least one occupant");
      for (size_t j = 0; j < enemies.size(); ++j) {
        // With a key anywhere in the level nothing is reported. Without one, an occupant that ends
        // the hero's move when he has no key can never be passed.
        if (key || Meet(enemies[j], level.heroAtk, false).end != Meeting::End::EndsMove) continue;
        const std::string where = SlotPath(t, s) + ".enemies[" + std::to_string(j) + "]";
        // Anything but a Lock is worded as a Chest, so a new kind that ends the move without a key
        // needs a message of its own.
        add(where, enemies[j].type == EnemyType::Lock
                       ? "a Lock, but the level has no Key: the floor can never be entered"
                       : "a Chest, but the level has no Key: it can never be opened");
      }
    }
  }
  return out;
}

// The search runs only on data without problems. The -1 stands for no limit on the towers in view
// at the start.
std::vector<LevelProblem> ValidateLevelRules(const Level& level, int levelNumber) {
  std::vector<LevelProblem> out = ValidateLevelData(level, levelNumber);
  if (out.empty()) CheckWinnable(level, levelNumber, -1, out);
  return out;
}

std::vector<LevelProblem> ValidateTemplate(const Level& level, int levelNumber,
                                           const Json& document, const std::string& documentName) {
  return TemplateChecker(level, levelNumber).Run(document, documentName);
}

std::vector<LevelProblem> ValidateLevel(const Level& level, int levelNumber) {
  std::vector<LevelProblem> out = ValidateLevelData(level, levelNumber);
  // Taken before the layout adds problems of its own, so that an outdated template does not keep
  // sound data from being searched.
  const bool dataSound = out.empty();
  Json document;
  std::string name;
  bool standard = false;
  if (level.layoutTemplate.Empty()) {
    document = StandardLayout(level);
    // There is no file to name, so this text stands in for the document's name in load errors.
    name = "(standard layout of level " + std::to_string(levelNumber) + ")";
    standard = true;
  } else {
    name = level.layoutTemplate.path;
    if (!FileExists(name)) {
      out.push_back({levelNumber, "layoutTemplate", "no file \"" + name + "\""});
      // Without a document there is nothing to check against, and it is not known which towers are
      // in view. The winning order is therefore not searched either.
      return out;
    }
    try {
      document = platform::design::ReadDocument(platform::Resources::Root() / name, name);
    } catch (const platform::DesignError& e) {
      out.push_back({levelNumber, "layoutTemplate", e.what()});
      return out;
    }
    // The comment field marks a generated template. The object test comes first because a field
    // can only be read from an object.
    standard = document.is_object() && document.value("comment", "") == STANDARD_LAYOUT_COMMENT;
    // Generates the layout again from the present data and compares the whole document, so a hand
    // edit to a generated file is reported just as a change of the data is.
    if (standard && document != StandardLayout(level))
      out.push_back({levelNumber, "layoutTemplate",
                     "\"" + name +
                         "\" was generated from other data; run floorbound-levels "
                         "generate"});
  }
  if (standard) CheckStandardFit(level, levelNumber, out);
  // Only a level whose data is sound is searched; the camera shows the standard layout's
  // towers a few at a time, a template of its own is taken to show them all.
  if (dataSound) CheckWinnable(level, levelNumber, standard ? TOWERS_IN_VIEW_AT_START : -1, out);
  // Runs even when the data has problems, so both kinds show up in one go, with the template's
  // last in the list.
  std::vector<LevelProblem> layout = ValidateTemplate(level, levelNumber, document, name);
  out.insert(out.end(), layout.begin(), layout.end());
  return out;
}

}  // namespace game
