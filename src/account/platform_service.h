#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "account/game_content.h"
#include "account/id_hash_key.h"
#include "account/platform_rules.h"
#include "account/player_db.h"
#include "account/rate_limiter.h"

namespace account {

/// Query parameters in the order they came, decoded.
using Params = std::vector<std::pair<std::string, std::string>>;

/// An answer: an HTTP status and a body (JSON unless said otherwise).
struct Reply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json; charset=utf-8";
  /// Seconds the client should wait before asking again (a 429), 0 for none.
  int retryAfter = 0;
};

/// Who asks, as the server saw it.
struct Caller {
  /// The client's address (behind a trusted proxy, the one the proxy names).
  std::string address;
  /// The install credential the request carries in its CREDENTIAL_HEADER, if any.
  std::string credential;
};

struct ServiceOptions {
  /// The application secret shared with the game: 32 lowercase hex digits.
  std::string secret;
  /// The only package this platform serves.
  std::string packageId = "20";
  /// Ask unverified players for their real name at login. Off only for development.
  bool requireRealName = true;
  /// The key of the identity numbers' hashes; none: a random one for this process only
  /// (tests).
  std::optional<IdHashKey> idKey;
  /// "https://host[:port]" where players reach the platform: the links to the privacy policy
  /// and the user agreement point there. Empty: the server's own address.
  std::string publicOrigin;
  /// An account made before install credentials has none to prove its logins with: with this
  /// set, its next login claims it (and gets its credential); without, that login gets an
  /// account of its own, as any login without a proof does. Only for a database whose every
  /// caller is its player (the game's embedded platform, on loopback): those accounts' ids
  /// were 1, 2, 3..., and on a public server whoever names one first would take it.
  bool claimOldAccounts = false;
  /// The levels and countries requests are checked against.
  GameContent content = GameContent::Shipped();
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
  /// Logins of one client address (every login, a new player's too).
  RateLimit loginsPerAddress{60, 60};
  /// New accounts of one client address.
  RateLimit accountsPerAddress{30, 0.5};
};

/// The platform's rules, apart from HTTP. Every request is GET with its parameters in the
/// query; every answer is {"errno": 1 or 0, "msg": text, "data": {...}}. Thread-safe, and
/// stateless but for the per-address limits: every server of one database answers alike.
///
/// A login proves whose account it is with the install credential the account's first login
/// gave (a random 256-bit text the game keeps and sends back in a header; the platform keeps
/// only its hash). A login that names an account without its credential gets a new account of
/// its own, as a login naming no account does: it learns nothing of the account it named.
class PlatformService {
 public:
  PlatformService(ServiceOptions options, PlayerDb& db);

  /// /v1/user/login: package_id, time, sign[, user_id]. The "data" of an accepted login has
  /// need_real_name, user_id, privacy_url and protocol_url; "credential" when the account is
  /// new (the proof of its later logins); and a session "token" (64 hex digits) when the
  /// player may play now, which the player's later changes must carry.
  Reply Login(const Params& params, const Caller& caller);
  /// /v1/user/setidcard: package_id, time, sign, user_id, id_card, true_name, and the
  /// account's credential. An answer that lets the player in has a session "token" too.
  Reply SetIdCard(const Params& params, const Caller& caller);
  /// /v1/user/setinfo: package_id, time, sign, user_id, token, name, country. The leaderboard's
  /// display name (1 to 20 characters, spaces alone too) and country (one of the game's, or
  /// empty).
  Reply SetInfo(const Params& params);
  /// /v1/rank/update: package_id, time, sign, user_id, token, level (a level of the game).
  Reply UpdateRank(const Params& params);
  /// /v1/rank/list: package_id, time, sign, user_id, scope ("world" or "local"), page (0-based)
  /// [, size: rows per page, 1 to 50, rankPageSize when left out].
  Reply RankList(const Params& params);

  /// The keyed hash under which an identity card number is kept.
  std::string IdHash(std::string_view number) const;
  /// The hash under which a session token or an install credential is kept (hex SHA-256):
  /// they are random enough that no key is needed, and a copy of the database holds none.
  static std::string TokenHash(std::string_view token);

  static std::string PrivacyPage();
  static std::string AgreementPage();

  /// The request header that carries the install credential.
  static constexpr const char* CREDENTIAL_HEADER = "X-Install-Credential";

  /// The messages of refusals, for tests and the README.
  static constexpr const char* MSG_MINOR_HOURS =
      "根据防沉迷规定，未成年人仅可在周五、周六、周日20:00至21:00进入游戏";
  static constexpr const char* MSG_BAD_TOKEN = "登录已失效，请重新启动游戏";
  static constexpr const char* MSG_NOT_VERIFIED = "请先完成实名认证";
  static constexpr const char* MSG_TOO_MANY = "请求过于频繁，请稍后再试";

 private:
  struct Signed;
  TimePoint Now() const;
  /// Checks package_id, time and sign; on failure `reply` holds the refusal.
  bool CheckSigned(const Params& params, Signed& out, Reply& reply) const;
  /// The same, and `time` within the window of the server's clock.
  bool CheckFresh(const Params& params, Signed& out, Reply& reply) const;
  /// A signed request of a known player within the time window; for Right::Owner also carrying a
  /// live session token of that player, for what changes the player's data, of a player the
  /// platform lets in now.
  enum class Right { Read, Owner };
  bool CheckPlayer(const Params& params, Right right, Signed& s, PlayerRecord& player,
                   Reply& reply);
  /// Whether the platform lets `player` play at `now`; the refusal's message otherwise.
  std::optional<std::string> KeptOut(const PlayerRecord& player, TimePoint now) const;
  /// A new session of `id`: its token, or nullopt when it cannot be stored.
  std::optional<std::string> OpenSession(int64_t id, int64_t nowUnix);
  /// A 429 when `limiter` has nothing left for `caller`.
  std::optional<Reply> Limited(RateLimiter& limiter, const Caller& caller, TimePoint now);

  ServiceOptions options_;
  PlayerDb& db_;
  IdHashKey idKey_;
  RateLimiter logins_;
  RateLimiter accounts_;
};

}  // namespace account
