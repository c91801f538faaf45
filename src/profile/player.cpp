#include "profile/player.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>

#include <fmt/format.h>

#include "content/config.h"
#include "content/saturating.h"
#include "platform/log/log.h"
#include "platform/text/texts.h"
#include "platform/util/local_time.h"
#include "profile/key_helper.h"
#include "profile/notice_helper.h"
#include "profile/profile_repair.h"
#include "profile/rank_helper.h"
#include "profile/save_guard.h"
#include "profile/seen_pieces.h"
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

// Reads of the profile tried before it counts as unreadable.
constexpr int READ_ATTEMPTS = 3;
// How long the notice about a repaired or replaced profile stays, in seconds of game time.
constexpr double NOTICE_SECONDS = 8;

std::string Indented(const Player& p) {
  return platform::Json(p).dump(4, ' ', false, platform::Json::error_handler_t::replace);
}

bool Debug() {
  const Config* config = Config::Instance();
  return config && config->debug;
}

// The text of an unreadable profile whose copy the store refused: kept here, and written
// before any save, so that no save ever replaces the only copy of it.
std::optional<std::string>& PendingBackup() {
  static std::optional<std::string> text;
  return text;
}

// Keeps a document the game could not read under a key of its own, so that a damaged profile
// can still be looked at and recovered by hand instead of being overwritten. The key, or
// nullopt while the store refuses the copy (then it stays pending).
std::optional<std::string> BackUp(const std::string& text) {
  const auto unixTime = std::chrono::duration_cast<std::chrono::seconds>(
                            platform::GlobalWallClock().Now().time_since_epoch())
                            .count();
  const std::string base = fmt::format("{}_corrupt_{}", KeyHelper::PLAYER_DATA_KEY, unixTime);
  std::string key = base;
  for (int n = 2; StorageHelper::HasData(key); ++n) key = fmt::format("{}_{}", base, n);
  if (!StorageHelper::SetText(key, text)) {
    platform::log::ErrorF("The unreadable player profile could not be kept under \"{}\"", key);
    PendingBackup() = text;
    return std::nullopt;
  }
  PendingBackup().reset();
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
  StorageHelper::StoredText stored = StorageHelper::ReadText(KeyHelper::PLAYER_DATA_KEY);
  // A busy file or a passing device error may clear at once; a damaged one will not.
  for (int attempt = 1;
       !stored.text && stored.failure != platform::StoreFailure::None &&
       stored.failure != platform::StoreFailure::Damaged && attempt < READ_ATTEMPTS;
       ++attempt) {
    stored = StorageHelper::ReadText(KeyHelper::PLAYER_DATA_KEY);
  }
  if (!stored.text && stored.failure != platform::StoreFailure::None) {
    // Not the same as no profile: a new one saved now would replace the player's progress.
    platform::log::ErrorF(
        "The stored player profile cannot be read ({}); playing a new profile that is not saved, "
        "so the stored one is left as it is",
        platform::Describe(stored.failure));
    current = std::make_unique<Player>();
    SaveGuard::Block(stored.failure);
    return *current;
  }
  if (!stored.text) {
    current = std::make_unique<Player>();
    Save(*current);
    return *current;
  }
  const std::string& text = *stored.text;

  // What was wrong with the document, reported in one line with one backup of the original.
  std::vector<std::string> problems;
  bool unreadable = false;
  std::string error;
  // A member nested too deep or holding bytes that are not UTF-8 is mended alone, like a
  // member of the wrong type, rather than costing the player the whole profile.
  std::optional<platform::Json> document = platform::ParseJsonMending(text, problems, &error);
  if (!document) {
    // Not JSON at all: nothing can be recovered automatically, but the text is kept.
    unreadable = true;
    problems.push_back("not JSON: " + error);
    current = std::make_unique<Player>();
  } else {
    platform::JsonReadProblems read;
    current = std::make_unique<Player>(document->get<Player>());
    // Members of the wrong type were given their defaults; the rest of the profile stays.
    problems.insert(problems.end(), read.Items().begin(), read.Items().end());
    if (Debug()) platform::log::Info("Init player from json:\n" + Indented(*current));
  }

  bool castlesSound = !current->world.castles.empty();
  for (const Castle& castle : current->world.castles)
    if (castle.buildings.empty()) castlesSound = false;
  if (!castlesSound) current->world = World();
  if (!unreadable) {
    for (std::string& repair : ProfileRepair::Repair(*current, Config::Instance()))
      problems.push_back(std::move(repair));
  }

  if (!problems.empty()) {
    const std::string backup = BackUp(text).value_or("(not yet: the store refused it)");
    if (unreadable) {
      platform::log::Error(
          fmt::format("The stored player profile is {}; kept it under \"{}\" and started a new one",
                      problems.front(), backup));
      NoticeHelper::Show("profile", platform::Tr("notice.profile_unreadable"), NOTICE_SECONDS);
    } else {
      platform::log::Error(fmt::format(
          "The stored player profile had unreadable or impossible values ({}); kept the original "
          "under \"{}\" and repaired them",
          fmt::join(problems, "; "), backup));
      NoticeHelper::Show("profile", platform::Tr("notice.profile_repaired"), NOTICE_SECONDS);
    }
  } else if (castlesSound) {
    return *current;
  }
  Save(*current);
  return *current;
}

bool Player::IsLoaded() { return Current() != nullptr; }

void Player::Save() { Save(Instance()); }

void Player::Save(Player& p) {
  if (Debug()) platform::log::Info("Save player as json:\n" + Indented(p));
  if (SaveGuard::Blocked()) {
    SaveGuard::Saved(false, SaveGuard::Failure());
  } else if (PendingBackup() && !BackUp(*PendingBackup())) {
    SaveGuard::Saved(false, StorageHelper::LastFailure());
  } else {
    const bool stored = StorageHelper::SaveData(KeyHelper::PLAYER_DATA_KEY, p);
    SaveGuard::Saved(stored, stored ? platform::StoreFailure::None : StorageHelper::LastFailure());
  }
  std::unique_ptr<Player>& current = Current();
  if (current.get() != &p) current = std::make_unique<Player>(p);
  OnChanged.Run();
}

void Player::Reset() {
  // Wiping the profile is the player's own choice, which also ends a block on saving.
  PendingBackup().reset();
  StorageHelper::DeleteData(KeyHelper::PLAYER_DATA_KEY);
  // A new player meets every piece anew.
  SeenPieces::Forget();
  SaveGuard::Reset();
  Current().reset();
}

void Player::ForgetCurrent() {
  Current().reset();
  PendingBackup().reset();
}

void Player::SetCurLevelIndex(int32_t value) {
  // Level numbers start at 1; the level screen indexes its data with it.
  curLevelIndex = std::max<int32_t>(value, 1);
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

void Player::AddCoins(int32_t amount) { SetCoin(std::max<int32_t>(0, SatAdd(coin, amount))); }

}  // namespace game
