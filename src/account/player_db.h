#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;

namespace account {

/// A player as the platform keeps one. No identity card number and no real name are ever
/// stored: only a keyed hash of the number (so one number cannot verify many accounts), the
/// birth year and the outcome of the check.
struct PlayerRecord {
  int64_t id = 0;
  int64_t createdAt = 0;   ///< Unix seconds
  int64_t loginStamp = 0;  ///< the `time` of the last accepted login (the game's stamp)
  int64_t loginAt = 0;     ///< Unix seconds of that login on the server's clock
  std::string idHash;      ///< empty until verified
  int birthYear = 0;
  bool verified = false;
  bool adult = false;  ///< 18 or older when last checked
  // The public profile of the leaderboard: a display name chosen in the game (not the real
  // name), its country and the player's level.
  std::string displayName;
  std::string country;
  int level = 0;
  int64_t levelAt = 0;
};

/// One row of a ranking.
struct RankRow {
  int64_t rank = 0;  ///< 1-based
  int64_t id = 0;
  std::string displayName;
  std::string country;
  int level = 0;
};

/// The platform's SQLite database of players (WAL). Safe to use from several threads: calls are
/// serialised on one connection.
class PlayerDb {
 public:
  /// Opens or creates the database; ":memory:" for one that lives in memory. nullptr with
  /// `error` set when it cannot be opened.
  static std::unique_ptr<PlayerDb> Open(const std::filesystem::path& path, std::string* error);
  ~PlayerDb();
  PlayerDb(const PlayerDb&) = delete;
  PlayerDb& operator=(const PlayerDb&) = delete;

  std::optional<PlayerRecord> Find(int64_t id);
  /// A new player with a new random id; 0 when it cannot be stored.
  int64_t Create(int64_t nowUnix);
  bool RecordLogin(int64_t id, int64_t stamp, int64_t nowUnix);

  /// Opens a session of player `id` under the hash of its token, valid until `expiresAt`
  /// (Unix seconds); the player's expired sessions and all but the newest `keep` are dropped.
  bool AddSession(int64_t id, const std::string& tokenHash, int64_t nowUnix, int64_t expiresAt,
                  int keep);
  /// The player whose session has the token hash `tokenHash`, while it has not expired.
  std::optional<int64_t> SessionPlayer(const std::string& tokenHash, int64_t nowUnix);

  enum class Bind { Ok, HashTaken, Failed };
  /// Stores the outcome of a verification; HashTaken when another player holds `idHash`.
  Bind SetVerified(int64_t id, const std::string& idHash, int birthYear, bool adult);
  bool SetAdult(int64_t id);

  // The leaderboard's storage, for the set-name and ranking requests.
  bool SetProfile(int64_t id, const std::string& displayName, const std::string& country);
  bool SetLevel(int64_t id, int level, int64_t nowUnix);
  /// Players with a display name, best level first (the earlier to reach it first); only
  /// those of `country` unless it is empty. `offset` rows skipped, at most `limit` returned.
  std::vector<RankRow> Ranking(const std::string& country, int offset, int limit);
  /// The 1-based rank of a player in that ranking, 0 when the player is not in it.
  int64_t RankOf(int64_t id, const std::string& country);
  int64_t RankedCount(const std::string& country);

 private:
  explicit PlayerDb(sqlite3* db) : db_(db) {}
  sqlite3* db_;
  std::mutex mutex_;
};

}  // namespace account
