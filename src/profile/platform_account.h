#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/store/key_value_store.h"
#include "platform/util/json.h"
#include "profile/platform_answer.h"
#include "profile/platform_settings.h"

namespace game {

/// The player's account on the platform and how every request to it is made: the boot
/// screen's login and verification, and the requests after them (the name, the level, the
/// ranking). Each is signed with a time, names the player by the id the login stored and,
/// after the login, carries the session token of that login.
class PlatformAccount {
 public:
  static constexpr const char* PACKAGE_ID = "20";
  /// The key under which the login keeps the player id.
  static constexpr const char* UID_KEY = "uid";
  using Params = std::vector<std::pair<std::string, std::string>>;
  /// The key under which the login keeps the install credential of the player's account: the
  /// platform's proof that a later login naming the id is this install's. Never logged, never
  /// shown (not even by --print-store).
  static constexpr const char* CREDENTIAL_KEY = "uid_credential";
  /// The request header that carries it, to the login and the verification only.
  static constexpr const char* CREDENTIAL_HEADER = "X-Install-Credential";
  /// A platform's answer is refused beyond this many bytes: none of ours comes near.
  static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

  /// New settings end the session: its token belongs to the platform that gave it.
  static void SetSettings(PlatformSettings settings);
  static const PlatformSettings& Settings();

  /// The session token of the last accepted login; kept in memory only (never stored, never
  /// logged), so every start of the game logs in anew. Empty: no session.
  static void SetToken(std::string token);
  static bool HasToken();

  /// MD5 of package id, `time` in decimal and the secret, as 32 lowercase hex digits.
  static std::string Sign(int64_t time);
  /// What every request starts with: package_id, time and the sign of `time`.
  static Params SignedQuery(int64_t time);
  /// The platform's origin as set, without trailing slashes: request paths follow it.
  static std::string ApiUrl();
  /// The address of `path` with `query`: ApiUrl(), the path, "?" and the parameters in order,
  /// every value escaped.
  static std::string Url(const std::string& path, const Params& query);
  /// A GET of `url` with the platform's timeouts, its answer refused past MAX_ANSWER_BYTES.
  static platform::HttpRequest Request(std::string url);
  /// Request(url) that also proves the account `store` names is this install's: the
  /// credential in its header when the store holds both the id and a credential. A platform
  /// that gave none gets the request as it always was; the query is never changed.
  static platform::HttpRequest ProvenRequest(platform::KeyValueStore& store, std::string url);
  /// A GET of `path` with package_id, time (now), sign, user_id (from `store`), token, then
  /// `params`, every value escaped. nullopt, with `problem` saying why, while there is no
  /// platform, no player id or no session token yet. The address carries the token: it is
  /// never logged.
  static std::optional<platform::HttpRequest> SignedRequest(platform::KeyValueStore& store,
                                                            const std::string& path,
                                                            const Params& params,
                                                            std::string* problem);

  /// A response read as an answer: a network error fails, a body is read by
  /// ReadPlatformAnswer.
  static PlatformAnswer Read(const platform::HttpResponse& response);
};

}  // namespace game
