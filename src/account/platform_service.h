#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/platform_rules.h"
#include "account/player_db.h"

namespace account {

/// Query parameters in the order they came, decoded.
using Params = std::vector<std::pair<std::string, std::string>>;

/// An answer: an HTTP status and a body (JSON unless said otherwise).
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
};

struct ServiceOptions {
  /// The application secret shared with the game: 32 lowercase hex digits.
  std::string secret;
  /// The only package this platform serves.
  std::string packageId = "20";
  /// Ask unverified players for their real name at login. Off only for development.
  bool requireRealName = true;
  /// The server's clock; empty: the system clock.
  std::function<TimePoint()> clock;
  /// A signed request's `time` may differ this much from the server's clock.
  int64_t timeWindowSeconds = 300;
  /// A verification carries the `time` and `sign` of its login; it is accepted this long
  /// after that login.
  int64_t sessionSeconds = 3600;
  /// A login's session token opens the player's own name and level to change for this long.
  int64_t tokenSeconds = 30 * 24 * 3600;
  /// Sessions kept per player (one per device, say); a new login drops the oldest beyond.
  int tokensPerPlayer = 5;
  /// Rows of one page of the ranking.
  int rankPageSize = 10;
};

/// The platform's rules, apart from HTTP. Every request is GET with its parameters in the
/// query; every answer is {"errno": 1 or 0, "msg": text, "data": {...}}. Thread-safe.
class PlatformService {
 public:
  PlatformService(ServiceOptions options, PlayerDb& db);

  /// /v1/user/login: package_id, time, sign[, user_id]. `origin` ("https://host:port") makes
  /// the links to the privacy policy and the user agreement. An accepted login's "data" has a
  /// new session "token" (64 hex digits) that the player's later changes must carry.
  Reply Login(const Params& params, const std::string& origin);
  /// /v1/user/setidcard: package_id, time, sign, user_id, id_card, true_name.
  Reply SetIdCard(const Params& params);
  /// /v1/user/setinfo: package_id, time, sign, user_id, token, name, country. The leaderboard's
  /// display name (1 to 20 characters, spaces alone too) and country (may be empty).
  Reply SetInfo(const Params& params);
  /// /v1/rank/update: package_id, time, sign, user_id, token, level.
  Reply UpdateRank(const Params& params);
  /// /v1/rank/list: package_id, time, sign, user_id, scope ("world" or "local"), page (0-based)
  /// [, size: rows per page, 1 to 50, rankPageSize when left out].
  Reply RankList(const Params& params);

  /// The keyed hash under which an identity card number is kept (hex HMAC-SHA256 with a key
  /// derived from the secret).
  std::string IdHash(std::string_view number) const;
  /// The hash under which a session token is kept (hex SHA-256): the token is random enough
  /// that no key is needed, and a copy of the database holds no usable token.
  static std::string TokenHash(std::string_view token);

  static std::string PrivacyPage();
  static std::string AgreementPage();

  /// The messages of refusals, for tests and the README.
  static constexpr const char* MSG_MINOR_HOURS =
      "根据防沉迷规定，未成年人仅可在周五、周六、周日20:00至21:00进入游戏";
  static constexpr const char* MSG_BAD_TOKEN = "登录已失效，请重新启动游戏";

 private:
  struct Signed;
  TimePoint Now() const;
  /// Checks package_id, time and sign; on failure `reply` holds the refusal.
  bool CheckSigned(const Params& params, Signed& out, Reply& reply) const;
  /// A signed request of a known player within the time window; for Right::Owner also carrying a
  /// live session token of that player, for what changes the player's data.
  enum class Right { Read, Owner };
  bool CheckPlayer(const Params& params, Right right, Signed& s, PlayerRecord& player,
                   Reply& reply);

  ServiceOptions options_;
  PlayerDb& db_;
  std::string hashKey_;
};

}  // namespace account
