#include "profile/player.h"

#include <chrono>
#include <random>

#include <fmt/format.h>

#include "content/config.h"
#include "platform/log/log.h"
#include "platform/util/local_time.h"
#include "profile/key_helper.h"
#include "profile/rank_helper.h"
#include "profile/storage_helper.h"

namespace game {

namespace {

// From the OS rather than GlobalRandom(), so that loading a profile never shifts a seeded
// sequence that a test or a replay relies on.
std::string NewUuid() {
  std::random_device device;
  uint8_t bytes[16];
  for (size_t i = 0; i < sizeof bytes; i += 4) {
    const uint32_t word = device();
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0f) | 0x40);  // version 4
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
  std::string text;
  for (size_t i = 0; i < sizeof bytes; ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    text += fmt::format("{:02x}", bytes[i]);
  }
  return text;
}

std::string Indented(const Player& p) {
  return platform::Json(p).dump(4, ' ', false, platform::Json::error_handler_t::replace);
}

bool Debug() {
  const Config* config = Config::Instance();
  return config && config->debug;
}

// Keeps a document the game could not read under a key of its own, so that a damaged profile
// can still be looked at and recovered by hand instead of being overwritten.
std::string BackUp(const std::string& text) {
  const auto unixTime = std::chrono::duration_cast<std::chrono::seconds>(
                            platform::GlobalWallClock().Now().time_since_epoch())
                            .count();
  const std::string base = fmt::format("{}_corrupt_{}", KeyHelper::PLAYER_DATA_KEY, unixTime);
  std::string key = base;
  for (int n = 2; StorageHelper::HasData(key); ++n) key = fmt::format("{}_{}", base, n);
  StorageHelper::SetText(key, text);
  return key;
}

}  // namespace

Player::Player() : id(NewUuid()) {
  const Config* config = Config::Instance();
  const Config fallback;
  const Config& c = config ? *config : fallback;
  curSkinId = c.playerInitSkinId;
  ownedSkinId = {c.playerInitSkinId};
  coin = c.playerInitCoin;
}

std::unique_ptr<Player>& Player::Current() {
  static std::unique_ptr<Player> current;
  return current;
}

Player& Player::Instance() {
  std::unique_ptr<Player>& current = Current();
  if (current) return *current;
  const std::optional<std::string> text = StorageHelper::GetText(KeyHelper::PLAYER_DATA_KEY);
  if (!text) {
    current = std::make_unique<Player>();
    Save(*current);
    return *current;
  }

  bool repaired = false;
  std::string error;
  std::optional<platform::Json> document = platform::ParseJson(*text, &error);
  if (!document) {
    // Not JSON at all: nothing can be recovered automatically, but the text is kept.
    const std::string backup = BackUp(*text);
    platform::log::Error(fmt::format(
        "The stored player profile is not JSON ({}); kept it under \"{}\" and started a new one",
        error, backup));
    current = std::make_unique<Player>();
    repaired = true;
  } else {
    platform::JsonReadProblems problems;
    auto read = std::make_unique<Player>(document->get<Player>());
    if (!problems.Empty()) {
      // Members of the wrong type were given their defaults; the rest of the profile stays.
      const std::string backup = BackUp(*text);
      platform::log::Error(fmt::format(
          "The stored player profile had unreadable members ({}); kept the original under "
          "\"{}\" and gave them their defaults",
          fmt::join(problems.Items(), "; "), backup));
      repaired = true;
    }
    current = std::move(read);
    if (Debug()) platform::log::Info("Init player from json:\n" + Indented(*current));
  }

  bool castlesSound = !current->world.castles.empty();
  for (const Castle& castle : current->world.castles)
    if (castle.buildings.empty()) castlesSound = false;
  if (!castlesSound) current->world = World();
  if (castlesSound && !repaired) return *current;
  Save(*current);
  return *current;
}

void Player::Save() { Save(Instance()); }

void Player::Save(Player& p) {
  if (Debug()) platform::log::Info("Save player as json:\n" + Indented(p));
  StorageHelper::SaveData(KeyHelper::PLAYER_DATA_KEY, p);
  std::unique_ptr<Player>& current = Current();
  if (current.get() != &p) current = std::make_unique<Player>(p);
}

void Player::Reset() {
  StorageHelper::DeleteData(KeyHelper::PLAYER_DATA_KEY);
  Current().reset();
}

void Player::ForgetCurrent() { Current().reset(); }

void Player::SetCurLevelIndex(int32_t value) {
  curLevelIndex = value;
  Save(*this);
  RankHelper::UpdateRank();
}

void Player::SetClaimDailyRewardIndex(int32_t value) {
  const Config* config = Config::Instance();
  const size_t days = config ? config->sevenDayRewards.size() : Config().sevenDayRewards.size();
  claimDailyRewardIndex = value >= 0 && static_cast<size_t>(value) < days ? value : 0;
  OnClaimUIChanged.Run();
  ++claimDailyRewardCounts;
  Save(*this);
}

void Player::SetLastClaimTimeStamp(int64_t value) {
  lastClaimTimeStamp = value;
  OnClaimUIChanged.Run();
  Save(*this);
}

void Player::SetCurSkinId(int32_t value) {
  curSkinId = value;
  OnCurSkinChanged.Run(value);
  Save(*this);
}

void Player::SetPreferences(const game::Preferences& value) {
  preferences = value;
  OnPreferencesChanged.Run();
  Save(*this);
}

void Player::SetCoin(int32_t value) {
  coin = value;
  OnCoinChanged.Run(value);
  Save(*this);
}

}  // namespace game
