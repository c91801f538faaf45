/*
 * Exercises the checks made before the game starts: whether its assets can be used and whether a
 * window can be opened. The asset tests work on a scratch tree of links to the shipped files, in
 * which a case damages or removes one, and expect either no problem or one line that names it.
 * Another test removes files after the check to show that loaders take documents from the shared
 * shelf, which the test empties at its end. The display check reads its environment through a
 * function, so a plain map serves.
 */
#include "app/startup.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/design/design_loader.h"
#include "platform/design/document_shelf.h"
#include "platform/skeleton/skeleton_cache.h"
#include "platform/text/string_table.h"
#include "platform/text/texts.h"
#include "support/scratch_dir.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The shipped assets as links, one of which a case replaces by a damaged copy.
class AssetCheckTest : public ::testing::Test {
 protected:
  AssetCheckTest() {
    // Inside the program's scratch folder (gone when it ends), a folder of this test's own.
    static const harness::ScratchDir scratch("startup");
    root_ = scratch / ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }
  void Fresh() {
    // Takes away what the case before left behind. Links are removed as links, so the shipped
    // files they point to stay.
    fs::remove_all(root_);
    fs::create_directories(root_.parent_path());
    const fs::path shipped = FLOORBOUND_ASSETS_DIR;
    for (const auto& e : fs::recursive_directory_iterator(shipped)) {
      const fs::path to = root_ / e.path().lexically_relative(shipped);
      if (e.is_directory())
        fs::create_directories(to);
      else
        fs::create_symlink(e.path(), to);
    }
  }
  // Reads from the shipped folder and not from root_, so the text is whole whatever the present
  // case has done to its own tree.
  std::string Shipped(const std::string& asset) {
    std::ifstream in(fs::path(FLOORBOUND_ASSETS_DIR) / asset, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void Write(const std::string& asset, const std::string& text) {
    // The link has to go first: opening it for writing would follow it and overwrite the shipped
    // file.
    fs::remove(root_ / asset);
    std::ofstream(root_ / asset, std::ios::binary) << text;
  }
  // Half of a JSON object is cut off before its closing brace, so the file can be read but not
  // parsed. That is another failure than a missing file.
  void Truncate(const std::string& asset) {
    const std::string text = Shipped(asset);
    Write(asset, text.substr(0, text.size() / 2));
  }
  fs::path root_;
};

TEST_F(AssetCheckTest, WhatTheGameCannotRunWithoutStopsItWithOneMessageNamingTheFile) {
  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* message;  // part of it; "" for none
  };
  // A truncated file is named itself, while a missing one is reported at the place in config.json
  // that asks for it. Those places count from 0, so level_002.json, the second level, is at
  // /levels/1.
  const Case cases[] = {
      {"the shipped assets", [] {}, ""},
      {"a truncated configuration", [&] { Truncate("config.json"); },
       "config.json: not valid JSON"},
      {"a truncated home screen", [&] { Truncate("screens/home.json"); },
       "screens/home.json: not valid JSON"},
      {"a truncated level template", [&] { Truncate("levels/level_002.json"); },
       "levels/level_002.json: not valid JSON"},
      {"a truncated skeleton", [&] { Truncate("skeletons/hero.json"); },
       "skeletons/hero.json: not valid JSON"},
      {"a missing level template", [&] { fs::remove(root_ / "levels/level_002.json"); },
       "config.json: /levels/1/layoutTemplate: no asset file \"levels/level_002.json\""},
      {"a missing skeleton the configuration names",
       [&] { fs::remove(root_ / "skeletons/hero.json"); },
       "config.json: /skins/0/data: no asset file \"skeletons/hero.json\""},
      {"a configuration member of the wrong type",
       [&] { Write("config.json", R"({"levels": 5})"); },
       "config.json: levels: type must be array"},
      {"a configuration without levels", [&] { Write("config.json", "{}"); },
       "config.json: no levels"},
      {"an unreadable configuration", [&] { fs::remove(root_ / "config.json"); },
       "config.json: cannot read the file"},
      // These have fallbacks (a placeholder picture, silence) and do not stop the game.
      {"a missing picture", [&] { fs::remove(root_ / "art/ui/coin.svg"); }, ""},
      {"a missing sound", [&] { fs::remove(root_ / "audio/music_level.wav"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tree is built anew before each damage, so a case sees its own damage and not that of
    // earlier ones.
    Fresh();
    c.damage();
    const std::optional<std::string> problem = CheckAssets(root_);
    if (*c.message == '\0') {
      EXPECT_EQ(problem, std::nullopt);
    } else {
      ASSERT_TRUE(problem);
      EXPECT_NE(problem->find(c.message), std::string::npos) << *problem;
      EXPECT_EQ(problem->find('\n'), std::string::npos) << "one line";
    }
  }
  // An asset folder that does not exist is reported as a problem too, not thrown as an exception.
  EXPECT_TRUE(CheckAssets(root_ / "none"));
}

// What the check reads that the game reads at start is read once: the loaders take it from the
// shelf, so the files are not read again (here they are gone by then), and only once.
TEST_F(AssetCheckTest, TheGameTakesWhatTheCheckReadInsteadOfReadingItAgain) {
  Fresh();
  // The loaders below are not handed a shelf, so the check has to fill the global one for them to
  // find anything.
  platform::DocumentShelf& shelf = platform::DocumentShelf::Global();
  ASSERT_EQ(CheckAssets(root_, &shelf), std::nullopt);
  for (const char* asset : {"screens/home.json", "skeletons/hero.json", "levels/level_002.json",
                            platform::Texts::TABLE_FILE})
    fs::remove(root_ / asset);
  EXPECT_TRUE(platform::design::ReadDocument(root_ / "screens/home.json", "screens/home.json")
                  .contains("roots"));
  // The first read took the document off the shelf. This one has to go to the disk, where the file
  // is gone.
  EXPECT_THROW(platform::design::ReadDocument(root_ / "screens/home.json", "screens/home.json"),
               platform::DesignError)
      << "taken once";
  platform::SkeletonCache skeletons(root_);
  EXPECT_TRUE(skeletons.Get("skeletons/hero.json"));
  std::string error;
  const std::optional<platform::StringTable> texts =
      platform::StringTable::Read(root_ / platform::Texts::TABLE_FILE, &error);
  ASSERT_TRUE(texts) << error;
  EXPECT_GT(texts->Size(), 0u);
  // Gone from the shelf as well, but a string table reports that by an empty result and an error
  // text where ReadDocument throws.
  EXPECT_FALSE(platform::StringTable::Read(root_ / platform::Texts::TABLE_FILE, &error))
      << "taken once";
  // The check reads level templates too, as the truncated one above shows, but does not keep them
  // on the shelf.
  EXPECT_FALSE(shelf.Take(root_ / "levels/level_002.json")) << "read when its level is played";
  EXPECT_FALSE(shelf.TakeText(root_ / "texts/countries.json")) << "read when a player looks";
  // The shelf is shared by the whole process; what is left on it would be seen by later tests.
  shelf.Clear();
}

TEST(DisplayCheckTest, AWindowNeedsADisplayOrAnExplicitDriver) {
  // A variable that is set but empty counts as not set, as the row with an empty DISPLAY shows.
  const std::pair<std::map<std::string, std::string>, bool> cases[] = {
      {{}, false},
      {{{"DISPLAY", ""}}, false},
      {{{"DISPLAY", ":1"}}, true},
      {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
      {{{"SDL_VIDEODRIVER", "offscreen"}}, true},
  };
  for (const auto& [env, opens] : cases) {
    // Hides the C function of the same name, so the result does not depend on the machine the test
    // runs on.
    auto getenv = [&](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    };
    const auto problem = CheckDisplay(getenv);
    EXPECT_EQ(!problem, opens);
    if (problem) {
      EXPECT_NE(problem->find("no display"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace app
