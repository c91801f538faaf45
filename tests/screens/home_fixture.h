#pragma once

// The real home screen, headless, with the shipped configuration and designs, the manual
// clock, the process services (audio, ads) and a simulated ad SDK that answers at once and
// plays a 100 ms test ad to its end.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "content/config.h"
#include "game/game_types.h"
#include "platform/core/screen_manager.h"
#include "platform/ui/image.h"
#include "profile/key_helper.h"
#include "profile/player.h"
#include "profile/util_helper.h"
#include "screens/dev_mode.h"
#include "support/harness.h"
#include "support/quick_ads.h"

namespace game::test {

class HomeFixture : public ::testing::Test {
 protected:
  static constexpr const char* CLICK = "audio/click.wav";
  static constexpr const char* ROWS = "UI/BuildWindow/Window/Content/Rows/Row";
  static constexpr const char* CARDS = "UI/SkinShop/Window/Content/Cards/Card";

  explicit HomeFixture(harness::Options options = {}) : h(std::move(options)) {}

  void SetUp() override {
    Player::ForgetCurrent();
    Config::ResetForTests();
    DevMode::Set(false);
    ads = std::make_unique<harness::QuickAds>(h, holdAds);
    game::CreateServices();
    if (!holdAds) Settle();
  }
  void TearDown() override {
    ads.reset();
    DevMode::Set(false);
    Player::ForgetCurrent();
    Config::ResetForTests();
  }

  /// Lets the SDK's thread deliver and the frame loop take its notifications over.
  void Settle() { ads->Settle(); }

  /// Changes the profile (saved), then opens the home screen and runs its creation.
  void Open(const std::function<void(Player&)>& change = nullptr) {
    Player& p = Player::Instance();
    // On a new day the sign-in panel opens over everything: unless a test asks for it, the
    // day's reward was claimed.
    if (!signInOpens) p.lastClaimTimeStamp = UtilHelper::NowTimeStamp();
    if (change) change(p);
    Player::Save();
    h.LoadScreen(game::ScreenId::Home);
    h.Frames(2);
  }

  Player& P() { return Player::Instance(); }
  Castle& Earth() { return P().world.castles[0]; }
  platform::Json Stored() {
    const auto text = h.Stored(KeyHelper::PLAYER_DATA_KEY);
    return text ? platform::Json::parse(*text) : platform::Json();
  }

  std::string Row(int r, const std::string& child = "") {
    return std::string(ROWS) + std::to_string(r + 1) + (child.empty() ? "" : "/" + child);
  }
  std::string Card(int k, const std::string& child = "") {
    return std::string(CARDS) + std::to_string(k + 1) + (child.empty() ? "" : "/" + child);
  }
  /// Shown: the element and all its ancestors are active.
  bool Shown(const std::string& path) { return h.Visible(path); }
  /// The picture's name ("earth-42"), "" when the image has none.
  std::string Pic(const std::string& path) {
    platform::Element* e = h.Find(path);
    auto* image = e ? e->GetComponent<platform::Image>() : nullptr;
    if (!image) return "?";
    return image->picture.Empty() ? "" : std::filesystem::path(image->picture.path).stem().string();
  }
  /// Lit stars of a build row.
  int Stars(int r) {
    int lit = 0;
    for (auto* image : h.Find(Row(r, "Left/ProgressBar/Horizontal"))
                           ->GetComponentsInChildren<platform::Image>(true))
      lit += image->picture.path == "art/ui/star.svg";
    return lit;
  }
  /// The clips played once since the last call.
  std::vector<std::string> OneShots() {
    std::vector<std::string> out;
    const auto& events = h.backend.audio.events;
    for (size_t i = seenEvents_; i < events.size(); ++i)
      if (events[i].what == "oneshot") out.push_back(events[i].clip);
    seenEvents_ = events.size();
    return out;
  }
  bool MusicPlaying() {
    for (const auto& [id, s] : h.backend.audio.sources)
      if (s.playing && s.clip.find("music_") != std::string::npos) return true;
    return false;
  }

  /// Set before SetUp: the SDK answers only when Settle() delivers.
  bool holdAds = false;
  /// Open() leaves the sign-in stamp as the profile has it (else: claimed just now).
  bool signInOpens = false;
  harness::Harness h;
  std::unique_ptr<harness::QuickAds> ads;

 private:
  size_t seenEvents_ = 0;
};

}  // namespace game::test
