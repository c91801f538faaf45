#include "profile/platform_account.h"

#include <charconv>

#include "platform/net/url_escape.h"
#include "platform/util/md5.h"
#include "profile/util_helper.h"

namespace game {

using namespace platform;

namespace {

PlatformSettings& Current() {
  static PlatformSettings settings;
  return settings;
}

std::string TrimSlash(std::string origin) {
  while (!origin.empty() && origin.back() == '/') origin.pop_back();
  return origin;
}

PlatformAnswer Failed(std::string why) {
  return {PlatformAnswer::Outcome::Failed, std::move(why), Json()};
}

}  // namespace

void PlatformAccount::SetSettings(PlatformSettings settings) { Current() = std::move(settings); }
const PlatformSettings& PlatformAccount::Settings() { return Current(); }

std::string PlatformAccount::Sign(int64_t time) {
  return Md5Hex(std::string(PACKAGE_ID) + std::to_string(time) + Current().appSecret);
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
  if (!uid || uid->empty()) {
    if (problem) *problem = "not logged in to the platform yet";
    return std::nullopt;
  }
  // A time of its own: a request made hours after the login must still be within the
  // platform's window.
  const int64_t time = UtilHelper::NowTimeStamp();
  Params query = {{"package_id", PACKAGE_ID},
                  {"time", std::to_string(time)},
                  {"sign", Sign(time)},
                  {"user_id", *uid}};
  query.insert(query.end(), params.begin(), params.end());
  HttpRequest request;
  request.url = TrimSlash(settings.origin) + path + "?" + QueryString(query);
  request.connectTimeoutMs = settings.connectTimeoutMs;
  request.timeoutMs = settings.timeoutMs;
  return request;
}

PlatformAnswer PlatformAccount::Read(const HttpResponse& response) {
  if (response.networkError) return Failed("cannot reach the platform: " + response.error);
  std::string error;
  const std::optional<Json> doc = ParseJson(response.body, &error);
  if (!doc || !doc->is_object())
    return Failed("the answer (HTTP " + std::to_string(response.status) +
                  ") is not a JSON object " + error);
  // "errno" is read as text (a number as its decimal text) and must be a decimal integer.
  const auto errnoValue = doc->find("errno");
  std::string errnoText;
  if (errnoValue != doc->end() && errnoValue->is_string())
    errnoText = errnoValue->get<std::string>();
  if (errnoValue != doc->end() && errnoValue->is_number_integer())
    errnoText = std::to_string(errnoValue->get<int64_t>());
  int64_t code = 0;
  const char* end = errnoText.data() + errnoText.size();
  const auto [at, ec] = std::from_chars(errnoText.data(), end, code);
  if (errnoText.empty() || ec != std::errc() || at != end)
    return Failed("the answer has no decimal \"errno\"");
  if (code != 1) {
    const auto msg = doc->find("msg");
    if (msg == doc->end() || !msg->is_string()) return Failed("a refusal without \"msg\"");
    return {PlatformAnswer::Outcome::Refused, msg->get<std::string>(), Json()};
  }
  const auto data = doc->find("data");
  if (data == doc->end() || !data->is_object()) return Failed("the answer has no object \"data\"");
  return {PlatformAnswer::Outcome::Accepted, "", *data};
}

}  // namespace game
