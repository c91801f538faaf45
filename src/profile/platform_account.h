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

/// The player's account on the platform, for the requests made after the boot screen's login
/// (the name, the level, the ranking). Each is signed as the login is, with a time of its own,
/// names the player by the id the login stored and carries the session token of that login.
class PlatformAccount {
 public:
  static constexpr const char* PACKAGE_ID = "20";
  /// The key under which the login keeps the player id.
  static constexpr const char* UID_KEY = "uid";
  /// The key under which the login keeps the install credential of the player's account: the
  /// platform's proof that a later login naming the id is this install's. Never logged, never
  /// shown (not even by --print-store).
  static constexpr const char* CREDENTIAL_KEY = "uid_credential";
  /// The request header that carries it, to the login and the verification only.
  static constexpr const char* CREDENTIAL_HEADER = "X-Install-Credential";
  /// A platform's answer is refused beyond this many bytes: none of ours comes near.
  static constexpr size_t MAX_ANSWER_BYTES = 64 * 1024;

  /// The credential header for the account the store names, when it holds both the id and a
  /// credential (none when the platform gave none: then the requests are as they always were).
  static std::vector<std::pair<std::string, std::string>> CredentialHeaders(
      platform::KeyValueStore& store);

  /// New settings end the session: its token belongs to the platform that gave it.
  static void SetSettings(PlatformSettings settings);
  static const PlatformSettings& Settings();

  /// The session token of the last accepted login; kept in memory only (never stored, never
  /// logged), so every start of the game logs in anew. Empty: no session.
  static void SetToken(std::string token);
  static bool HasToken();

  /// MD5 of package id, `time` in decimal and the secret, as 32 lowercase hex digits.
  static std::string Sign(int64_t time);

  using Params = std::vector<std::pair<std::string, std::string>>;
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
