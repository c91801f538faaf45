/*
 * Checks which of the library's seven entries are open at a given level, what tapping one shows,
 * and how entries for newly met pieces are marked. AtLevel drives it: it stores a level, loads the
 * home screen anew and opens the library, so one test can move up and down through the levels.
 * Expected unlock levels for two enemies come from the content, while the others are fixed
 * numbers.
 */
#include "screens/library.h"

#include <gtest/gtest.h>

#include "content/introductions.h"
#include "platform/text/texts.h"
#include "profile/seen_pieces.h"
#include "screens/panel_fixture.h"

namespace game {
namespace {

class LibraryTest : public test::PanelTest {
 protected:
  // Ends in a slash, so the same string is the prefix for an entry's parts and the target of a tap
  // on the entry.
  static std::string Entry(int n) {
    return "UI/Library/Window/Content/Entry" + std::to_string(n) + "/";
  }
  /// Every entry as "open" or what its lock says.
  std::vector<std::string> Entries() {
    // Entries count from 1 but the list from 0, so Entries()[5] is entry 6, the mace, and
    // Entries()[6] is entry 7, the kappa.
    std::vector<std::string> out;
    for (int n = 1; n <= 7; ++n)
      out.push_back(h.Visible(Entry(n) + "Locked") ? h.LabelText(Entry(n) + "Locked/Text")
                                                   : "open");
    return out;
  }
  void AtLevel(int level) {
    P().curLevelIndex = level;
    // Saved before the home screen loads, as its creation fills the panels from the profile.
    Player::Save();
    EnterHome();
    Open("Library");
  }
  std::string Title() { return h.LabelText("UI/Library/Window/Content/Detail/Title"); }
  std::string Desc() { return h.LabelText("UI/Library/Window/Content/Detail/Desc"); }
  /// Which entries show their highlight.
  std::vector<int> Highlighted() {
    std::vector<int> out;
    for (int n = 1; n <= 7; ++n)
      if (h.Visible(Entry(n) + "Active")) out.push_back(n);
    return out;
  }
};

TEST_F(LibraryTest, EntriesOpenWithTheLevel) {
  // An enemy found in no level becomes 0, so the assertions below stop the test for a missing kind
  // as well as for one in level 1, where mace - 1 would be no level at all.
  const int mace = Library::FirstLevelWith(EnemyType::Mace).value_or(0);
  const int kappa = Library::FirstLevelWith(EnemyType::Kappa).value_or(0);
  ASSERT_GT(mace, 1);
  ASSERT_GT(kappa, 1);
  auto lock = [](int level) { return platform::Tr("library.locked", level); };
  // Pins the translated text once by hand; the other expectations use the same lookup as the
  // screen and could not notice a wrong text.
  EXPECT_EQ(lock(3), "3关解锁");
  const std::string maceLock = lock(mace);
  const std::string kappaLock = lock(kappa);
  AtLevel(1);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"open", lock(3), lock(5), lock(6), lock(7),
                                                 maceLock, kappaLock}));
  // The level named by a lock is itself enough: at 3 the entry locked until 3 is open, while the
  // one for 5 stays shut.
  AtLevel(3);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"open", "open", lock(5), lock(6), lock(7),
                                                 maceLock, kappaLock}));
  AtLevel(kappa);
  EXPECT_EQ(Entries()[6], "open");
  AtLevel(mace - 1);
  EXPECT_EQ(Entries()[5], maceLock);
  AtLevel(mace);
  EXPECT_EQ(Entries()[5], "open");
}

TEST_F(LibraryTest, MaceAndKappaNeedTheFirstLevelThatHoldsThem) {
  // Refers to the instance that is replaced further down, so it must not be read after that.
  const Config& config = *Config::Instance();
  for (const EnemyType kind : {EnemyType::Mace, EnemyType::Kappa}) {
    const auto first = Library::FirstLevelWith(kind);
    ASSERT_TRUE(first);
    auto holds = [&](int number) {
      // Level numbers start at 1 and the list at 0: level 1 is levels[0].
      for (const Tower& t : config.levels[static_cast<size_t>(number - 1)].towers)
        for (const Slot& s : t.slots)
          for (const Enemy& e : s.enemies)
            if (e.type == kind) return true;
      return false;
    };
    EXPECT_TRUE(holds(*first));
    for (int n = 1; n < *first; ++n) EXPECT_FALSE(holds(n)) << "level " << n;
  }
  // A content without the kind keeps the entry locked.
  auto config2 = std::make_unique<Config>(config);
  // Keeps levels 1 and 2, neither of which holds a mace, so the search has to come back empty
  // rather than with a number.
  config2->levels.resize(2);
  // The replacement stays in force after this test; the PanelTest constructor brings the shipped
  // content back for the next one.
  Config::SetInstanceForTests(std::move(config2));
  EXPECT_FALSE(Library::FirstLevelWith(EnemyType::Mace));
}

TEST_F(LibraryTest, TappingMovesTheHighlightAndShowsTheText) {
  // At level 3 entries 1 and 2 are open and entry 3 is locked until 5, which gives the taps below
  // both kinds.
  AtLevel(3);
  EXPECT_EQ(Highlighted(), std::vector<int>{1});
  EXPECT_EQ(Title(), "云岚勇者");
  h.Click(Entry(2));
  EXPECT_EQ(Highlighted(), std::vector<int>{2});
  EXPECT_EQ(Title(), "哥布林");
  EXPECT_EQ(Desc(), platform::Tr("library.goblin.info"));
  h.Click(Entry(3));
  EXPECT_EQ(Highlighted(), std::vector<int>{2}) << "a locked entry changes nothing";
  EXPECT_EQ(Title(), "哥布林");
  h.Click(Entry(1));
  EXPECT_EQ(Highlighted(), std::vector<int>{1});
}

TEST_F(LibraryTest, TheCaptivePandaIsDescribedOnTwoLinesInEachLanguage) {
  struct Case {
    platform::Language language;
    const char* title;
    const char* speaks;  // a word its description holds
  } cases[] = {{platform::Language::ZhHans, "熊猫", "铁笼"},
               {platform::Language::En, "The Panda", "iron cage"}};
  for (const Case& c : cases) {
    // Set before AtLevel, so that the home screen is loaded again with the new language in force.
    platform::Texts::SetLanguage(c.language);
    // Level 7 is the first at which entry 5 can be tapped open.
    AtLevel(7);
    h.Click(Entry(5));
    EXPECT_EQ(Title(), c.title);
    const std::string desc = Desc();
    // One line break means exactly two lines; a second break or none fails.
    EXPECT_EQ(std::count(desc.begin(), desc.end(), '\n'), 1) << desc;
    EXPECT_NE(desc.find(c.speaks), std::string::npos) << desc;
  }
}

// A piece a level has introduced is marked new on its entry until the player looks at it there,
// for good: the mark stays gone the next time the library opens, after a restart too.
TEST_F(LibraryTest, APieceMetInALevelIsMarkedNewUntilLookedAt) {
  auto isNew = [&](int n) { return h.Visible(Entry(n) + "New"); };
  AtLevel(7);
  for (int n = 1; n <= 7; ++n) EXPECT_FALSE(isNew(n)) << "entry " << n << " before any card";
  ASSERT_TRUE(SeenPieces::MarkIntroduced("knife"));
  ASSERT_TRUE(SeenPieces::MarkIntroduced("sword2"));
  ASSERT_TRUE(SeenPieces::MarkIntroduced("kappa"));  // met, but its entry is still locked
  // The home screen is loaded again so that the library takes in the three pieces marked since it
  // was last opened.
  AtLevel(7);
  EXPECT_TRUE(isNew(3));
  EXPECT_TRUE(isNew(4));
  EXPECT_FALSE(isNew(7)) << "a locked entry has no mark";
  h.Click(Entry(3));
  EXPECT_FALSE(isNew(3));
  EXPECT_TRUE(isNew(4));
  // Nothing here saves after the tap on entry 3, so the tap itself must have stored that the piece
  // was looked at. Entry 4, never tapped, has to keep its mark through the same restart.
  Restart();
  AtLevel(7);
  EXPECT_FALSE(isNew(3));
  EXPECT_TRUE(isNew(4));
  // Every entry's piece is one the levels introduce.
  for (const std::string& piece : Library().pieces) {
    // An empty name stands for an entry without a piece, which has no introduction to look for.
    if (piece.empty()) continue;
    bool known = false;
    for (const Introduction& i : Introductions()) known |= i.id == piece;
    EXPECT_TRUE(known) << piece;
  }
}

}  // namespace
}  // namespace game
