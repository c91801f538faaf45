#include "app/settings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/util/json.h"

namespace app {

namespace {

// The stand-in platform's development secret; nowhere else in the code.
constexpr const char* DEVELOPMENT_APP_SECRET = "5c3e08d2bd56f8f5b2f6d2a39c4e1a7b";

bool ReadBool(const platform::Json& object, const char* key, bool& out, std::string& problem) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_boolean()) {
    problem = std::string("\"") + key + "\" must be true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadText(const platform::Json& object, const char* key, std::string& out,
              std::string& problem) {
  auto it = object.find(key);
  if (it == object.end()) return true;
  if (!it->is_string()) {
    problem = std::string("\"") + key + "\" must be a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<Settings> LoadSettings(const std::filesystem::path& file, std::string* error,
                                     const std::function<const char*(const char*)>& getenvFn) {
  auto env = [&](const char* name) -> const char* {
    return getenvFn ? getenvFn(name) : std::getenv(name);
  };
  auto fail = [&](const std::string& message) -> std::optional<Settings> {
    if (error) *error = "settings " + file.string() + ": " + message;
    return std::nullopt;
  };
  Settings s;
  s.appSecret = DEVELOPMENT_APP_SECRET;
  s.adIds = game::Ads::Defaults();
  if (!file.empty()) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read the file");
    std::stringstream text;
    text << in.rdbuf();
    std::string parseError;
    auto doc = platform::ParseJson(text.str(), &parseError);
    if (!doc) return fail("not valid JSON: " + parseError);
    if (!doc->is_object()) return fail("expected a JSON object");
    std::string problem;
    if (!ReadText(*doc, "font", s.font, problem)) return fail(problem);
    if (auto d = doc->find("dev"); d != doc->end()) {
      if (!d->is_boolean()) return fail("\"dev\" must be true or false");
      s.dev = d->get<bool>();
    }
    if (auto p = doc->find("platform"); p != doc->end()) {
      if (!p->is_object()) return fail("\"platform\" must be an object");
      if (!ReadText(*p, "origin", s.platformOrigin, problem) ||
          !ReadText(*p, "appSecret", s.appSecret, problem) ||
          !ReadText(*p, "caFile", s.caFile, problem) ||
          !ReadBool(*p, "requireRealName", s.requireRealName, problem))
        return fail("platform: " + problem);
    }
    if (auto a = doc->find("ads"); a != doc->end()) {
      if (!a->is_object()) return fail("\"ads\" must be an object");
      platform::JsonReadProblems problems;
      game::AdIds ids = game::AdIds::FromJson(*a);
      if (!problems.Empty()) return fail("ads: " + problems.Items().front());
      s.adIds = ids;
    }
    if (auto a = doc->find("adsdk"); a != doc->end()) {
      if (!a->is_object()) return fail("\"adsdk\" must be an object");
      platform::JsonReadProblems problems;
      s.adsdk = platform::SimulatedAdSettings::FromJson(*a);
      if (!problems.Empty()) return fail("adsdk: " + problems.Items().front());
    }
  }
  if (const char* v = env("FLOORBOUND_FONT"); v && *v) s.font = v;
  if (const char* v = env("FLOORBOUND_PLATFORM_ORIGIN"); v && *v) s.platformOrigin = v;
  if (const char* v = env("FLOORBOUND_APP_SECRET"); v && *v) s.appSecret = v;
  if (const char* v = env("FLOORBOUND_CA_FILE"); v && *v) s.caFile = v;
  if (const char* v = env("FLOORBOUND_REQUIRE_REAL_NAME"); v && *v)
    s.requireRealName = std::string_view(v) != "0" && std::string_view(v) != "false";
  s.adsdk.ApplyEnvironment(getenvFn);
  s.adsdk.Clamp();
  return s;
}

}  // namespace app
