#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/sql_database.h"

namespace account {

/// A player as the platform keeps one. No identity card number and no real name are ever
/// stored: only a keyed hash of the number (so one number cannot verify many accounts), the
/// birth year and the outcome of the check; of the install credential only its hash.
struct PlayerRecord {
  int64_t id = 0;
  int64_t createdAt = 0;   ///< Unix seconds
  int64_t loginStamp = 0;  ///< the `time` of the last accepted login (the game's stamp)
  int64_t loginAt = 0;     ///< Unix seconds of that login on the server's clock
  std::string idHash;      ///< empty until verified
  int birthYear = 0;
  bool verified = false;
  bool adult = false;  ///< 18 or older when last checked
  /// SHA-256 of the install credential that proves a login is this player's; empty for an
  /// account made before credentials, which its next login claims.
  std::string credentialHash;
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

/// The platform's database of players, on SQLite (the embedded default, one server) or on
/// PostgreSQL (several servers sharing it). Thread-safe.
///
/// The rankings stay quick with millions of players: the ranked players are counted beside
/// them per country and level, and per country, level and week of reaching it (each count in a
/// few shards, so that level-ups on many servers do not queue for one row). A rank is then the
/// players of higher levels and of earlier weeks, summed from the counts, plus those of the
/// same week who reached the level first, counted along an index; a page starts where the
/// counts point to.
class PlayerDb {
 public:
  /// Opens or creates the database and brings its tables up to date: `where` is a SQLite file
  /// (made readable by its owner only), ":memory:", or a "postgresql://" address, with a pool
  /// of `connections`. nullptr with `error` set when it cannot be opened.
  static std::unique_ptr<PlayerDb> Open(const std::string& where, std::string* error,
                                        int connections = 8);
  ~PlayerDb();
  PlayerDb(const PlayerDb&) = delete;
  PlayerDb& operator=(const PlayerDb&) = delete;

  SqlDatabase::Engine Engine() const { return sql_->Kind(); }

  std::optional<PlayerRecord> Find(int64_t id);
  /// A new player with a new random id of 16 digits and the hash of its install credential
  /// (none: empty); 0 when it cannot be stored.
  int64_t Create(int64_t nowUnix, const std::string& credentialHash = "");
  /// Gives an account made before install credentials its credential; false when it has one
  /// already (another login claimed it first) or on failure.
  bool ClaimCredential(int64_t id, const std::string& credentialHash);
  bool RecordLogin(int64_t id, int64_t stamp, int64_t nowUnix);

  /// Opens a session of player `id` under the hash of its token, valid until `expiresAt`
  /// (Unix seconds); the player's expired sessions and all but the newest `keep` are dropped.
  bool AddSession(int64_t id, const std::string& tokenHash, int64_t nowUnix, int64_t expiresAt,
                  int keep);
  /// The player whose session has the token hash `tokenHash`, while it has not expired.
  std::optional<int64_t> SessionPlayer(const std::string& tokenHash, int64_t nowUnix);

  enum class Bind {
    Ok,
    Moved,  ///< the number verified another account, which lost it
    Failed,
  };
  /// Stores the outcome of a verification. One number verifies one account: another account
  /// that held `idHash` is no longer verified (its player lost the install and started anew).
  Bind SetVerified(int64_t id, const std::string& idHash, int birthYear, bool adult);
  bool SetAdult(int64_t id);

  // The leaderboard's storage, for the set-name and ranking requests.
  bool SetProfile(int64_t id, const std::string& displayName, const std::string& country);
  /// Raises the player's level to `level`; a lower or equal one changes nothing.
  bool SetLevel(int64_t id, int level, int64_t nowUnix);
  /// Players with a display name, best level first (the earlier to reach it first); only
  /// those of `country` unless it is empty. `offset` rows skipped, at most `limit` returned.
  std::vector<RankRow> Ranking(const std::string& country, int64_t offset, int limit);
  /// The 1-based rank of a player in that ranking, 0 when the player is not in it.
  int64_t RankOf(int64_t id, const std::string& country);
  int64_t RankedCount(const std::string& country);

  /// A value of the service's own, kept in the database (the identity key's fingerprint).
  std::optional<std::string> Meta(const std::string& name);
  /// The stored identity number hashes, by player id.
  using IdHashes = std::vector<std::pair<int64_t, std::string>>;
  /// Meta values by name; nullopt: not set.
  using MetaValues = std::vector<std::pair<std::string, std::optional<std::string>>>;
  /// For a change of the identity number hashes' key: in one transaction, while every other
  /// server's change of them waits, calls `change` with the meta values of `names` and every
  /// stored hash; what it changes in either is written back, unless it returns false.
  bool ChangeIdHashes(const std::vector<std::string>& names,
                      const std::function<bool(MetaValues& meta, IdHashes& hashes)>& change);

 private:
  explicit PlayerDb(std::unique_ptr<SqlDatabase> sql) : sql_(std::move(sql)) {}
  bool SetUp(std::string* error);
  struct Ranked;
  bool ChangeRanked(int64_t id, const std::function<bool(Ranked&)>& change);

  std::unique_ptr<SqlDatabase> sql_;
};

}  // namespace account
