/*
 * Builds the requests to the account platform and turns responses into answers, but sends nothing
 * itself. The settings and the session token are process-wide state, and setting the settings
 * drops the token, so they have to come before the login. SignedQuery, Url and Request are
 * separate steps that work without a session. SignedRequest chains them and adds the stored player
 * id and the token, so it gives a request only once SetToken has run.
 */
#include "profile/platform_account.h"

#include "platform/net/url_escape.h"
#include "platform/util/md5.h"
#include "profile/util_helper.h"

namespace game {

using namespace platform;

namespace {

// Constructed at the first call, so use during static initialisation still finds a valid object.
PlatformSettings& Current() {
  static PlatformSettings settings;
  return settings;
}

std::string& Token() {
  static std::string token;
  return token;
}

}  // namespace

void PlatformAccount::SetSettings(PlatformSettings settings) {
  Current() = std::move(settings);
  Token().clear();
}
const PlatformSettings& PlatformAccount::Settings() { return Current(); }

void PlatformAccount::SetToken(std::string token) { Token() = std::move(token); }
bool PlatformAccount::HasToken() { return !Token().empty(); }

std::string PlatformAccount::Sign(int64_t time) {
  // Joined without separators: time 1700000000 hashes "201700000000" followed by the secret.
  return Md5Hex(std::string(PACKAGE_ID) + std::to_string(time) + Current().appSecret);
}

PlatformAccount::Params PlatformAccount::SignedQuery(int64_t time) {
  // The time sent must be the one hashed, or the sign would not match it.
  return {{"package_id", PACKAGE_ID}, {"time", std::to_string(time)}, {"sign", Sign(time)}};
}

std::string PlatformAccount::ApiUrl() {
  std::string origin = Current().origin;
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  return origin;
}

std::string PlatformAccount::Url(const std::string& path, const Params& query) {
  return ApiUrl() + path + "?" + QueryString(query);
}

HttpRequest PlatformAccount::Request(std::string url) {
  HttpRequest request;
  request.url = std::move(url);
  request.connectTimeoutMs = Current().connectTimeoutMs;
  request.timeoutMs = Current().timeoutMs;
  request.maxBodyBytes = MAX_ANSWER_BYTES;
  return request;
}

HttpRequest PlatformAccount::ProvenRequest(KeyValueStore& store, std::string url) {
  HttpRequest request = Request(std::move(url));
  const std::optional<std::string> uid = store.Get(UID_KEY);
  const std::optional<std::string> credential = store.Get(CREDENTIAL_KEY);
  // A credential left without a player id is not sent.
  if (uid && !uid->empty() && credential && !credential->empty())
    request.headers = {{CREDENTIAL_HEADER, *credential}};
  return request;
}

std::optional<HttpRequest> PlatformAccount::SignedRequest(KeyValueStore& store,
                                                          const std::string& path,
                                                          const Params& params,
                                                          std::string* problem) {
  const PlatformSettings& settings = Current();
  if (settings.origin.empty()) {
    if (problem) *problem = "no account platform is set";
    return std::nullopt;
  }
  const std::optional<std::string> uid = store.Get(UID_KEY);
  if (!uid || uid->empty() || Token().empty()) {
    if (problem) *problem = "not logged in to the platform yet";
    return std::nullopt;
  }
  // A time of its own: a request made hours after the login must still be within the
  // platform's window.
  Params query = SignedQuery(UtilHelper::NowTimeStamp());
  query.emplace_back("user_id", *uid);
  query.emplace_back("token", Token());
  // The sign covers none of these, so adding parameters needs no new one.
  query.insert(query.end(), params.begin(), params.end());
  return Request(Url(path, query));
}

PlatformAnswer PlatformAccount::Read(const HttpResponse& response) {
  if (response.networkError)
    return {PlatformAnswer::Outcome::Failed, "cannot reach the platform: " + response.error, {}};
  return ReadPlatformAnswer(response.body);
}

}  // namespace game
