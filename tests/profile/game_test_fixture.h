#pragma once

// A small fixture for tests of the game core: a headless engine, a configuration of the
// test's own, a fake wall clock, and a store that lets a test look at every write as it
// happens. Class-wide game state is reset around every test.

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "content/config.h"
#include "platform/store/key_value_store.h"
#include "platform/util/local_time.h"
#include "profile/key_helper.h"
#include "profile/player.h"
#include "support/harness.h"

namespace game::test {

/// Forwards to another store; runs `beforeSet` just before each write reaches it, so a test
/// can see what the screen showed at the moment of a save and what was stored until then.
class WatchedStore final : public platform::KeyValueStore {
 public:
  explicit WatchedStore(platform::KeyValueStore& inner) : inner_(inner) {}

  std::function<void(std::string_view key, std::string_view value)> beforeSet;
  int writes = 0;

  std::optional<std::string> Get(std::string_view key) override { return inner_.Get(key); }
  bool Set(std::string_view key, std::string_view value) override {
    ++writes;
    if (beforeSet) beforeSet(key, value);
    return inner_.Set(key, value);
  }
  bool Has(std::string_view key) override { return inner_.Has(key); }
  void Remove(std::string_view key) override { inner_.Remove(key); }
  void RemoveAll() override { inner_.RemoveAll(); }
  std::vector<std::string> Keys() override { return inner_.Keys(); }

 private:
  platform::KeyValueStore& inner_;
};

/// Starting coins 500, skin 1, the seven sign-in days, quests 1 to 11.
inline std::unique_ptr<Config> TestConfig() {
  auto config = std::make_unique<Config>();
  for (int id = 1; id <= 11; ++id) {
    Quest q;
    q.id = id;
    q.info = "quest " + std::to_string(id);
    q.bonus = 100 * id;
    q.requirement = id <= 3 ? id : 3;
    config->quests.push_back(q);
  }
  config->skins.push_back({1, 0, SkinType::Coin, {"skeletons/hero.json"}, "captain1"});
  config->skins.push_back({2, 900, SkinType::Coin, {"skeletons/hero.json"}, "captain2"});
  return config;
}

/// A settings panel named `name` under the root "Canvas": rows Vibrate, Music and SoundFx, each
/// a button with "On" and "Off" images.
inline platform::Json SettingsPanel(const std::string& name, bool active) {
  const std::string at = "Canvas/" + name + "/";
  platform::Json rows = platform::Json::array();
  float y = 300;
  for (const char* row : {"Vibrate", "Music", "SoundFx"}) {
    rows.push_back({{"name", row},
                    {"rect", {{"pos", {0, y}}, {"size", {400, 120}}}},
                    {"components", {{{"type", "Image"}}, {{"type", "Button"}}}},
                    {"children",
                     {{{"name", "On"}, {"components", {{{"type", "Image"}}}}},
                      {{"name", "Off"}, {"components", {{{"type", "Image"}}}}}}}});
    y -= 300;
  }
  return {{"name", name},
          {"active", active},
          {"rect", {{"size", {800, 1000}}}},
          {"components",
           {{{"type", "Setting"},
             {"vibrateGO", at + "Vibrate"},
             {"musicGO", at + "Music"},
             {"soundFxGO", at + "SoundFx"},
             {"v", at + "Vibrate"},
             {"m", at + "Music"},
             {"s", at + "SoundFx"}}}},
          {"children", rows}};
}

/// A coin label named `name`: a CoinDisplay with its label on a child.
inline platform::Json CoinLabel(const std::string& name, bool active) {
  return {{"name", name},
          {"active", active},
          {"components", {{{"type", "CoinDisplay"}}}},
          {"children", {{{"name", "Text"}, {"components", {{{"type", "Label"}, {"text", "-"}}}}}}}};
}

/// A screen of one overlay canvas holding `children`.
inline platform::Json CanvasScreen(platform::Json children) {
  return {{"roots",
           {{{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}, {"mode", "Overlay"}}}},
             {"children", std::move(children)}}}}};
}

class GameTest : public ::testing::Test {
 protected:
  explicit GameTest(harness::Options options = {}) : h(std::move(options)) {
    if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
    Player::ForgetCurrent();
    Config::SetInstanceForTests(TestConfig());
    platform::SetGlobalWallClock(&clock);
    h.engine().SetStore(&store);
  }
  ~GameTest() override {
    h.engine().SetStore(&h.store);  // the watched store goes before the engine
    Player::ForgetCurrent();
    Config::ResetForTests();
    platform::SetGlobalWallClock(nullptr);
    platform::SetTimeZoneForTests(savedTz_ ? savedTz_->c_str() : nullptr);
  }

  /// The stored profile document, parsed (null when there is none).
  platform::Json StoredProfile() {
    const auto text = h.Stored(KeyHelper::PLAYER_DATA_KEY);
    return text ? platform::Json::parse(*text) : platform::Json();
  }
  void StoreProfile(const platform::Json& document) {
    ASSERT_TRUE(h.store.Set(KeyHelper::PLAYER_DATA_KEY, document.dump()));
  }
  /// Every key that holds a backup of an unreadable profile.
  std::vector<std::string> BackupKeys() {
    std::vector<std::string> keys;
    for (const std::string& key : h.store.Keys())
      if (key.starts_with("player_data_corrupt_")) keys.push_back(key);
    return keys;
  }
  /// Sets the wall clock to a local date-time of the current zone.
  void SetLocalNow(const platform::LocalDateTime& local) { clock.Set(platform::FromLocal(local)); }

  harness::Harness h;
  platform::FakeWallClock clock;
  WatchedStore store{h.store};

 private:
  std::optional<std::string> savedTz_;
};

}  // namespace game::test
