#include "app/settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "ads/ads.h"
#include "platform/text/language.h"
#include "platform/util/json.h"

namespace app {

namespace {

using platform::Json;

// The stand-in platform's development secret; nowhere else in the code.
constexpr const char* DEVELOPMENT_APP_SECRET = "5c3e08d2bd56f8f5b2f6d2a39c4e1a7b";

// A settings file is written by hand for a deployment, so a mistake in it must be named rather
// than quietly replaced by a development default (the built-in ad identifiers, say).

const char* KindOf(const Json& j) {
  if (j.is_string()) return "a text";
  if (j.is_boolean()) return "true or false";
  if (j.is_number()) return "a number";
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  return "null";
}

// A section's members of one kind.
struct TextMember {
  const char* name;
  // Written only when the member is present and a text; otherwise the default already there stays.
  std::string* out;
};
struct BoolMember {
  const char* name;
  bool* out;
};

// Keeps a reference to the caller's warnings, so it must not outlive them. Once a problem is
// recorded it stays, so one Reader serves one document.
class Reader {
 public:
  Reader(std::string name, std::vector<std::string>& warnings)
      : name_(std::move(name)), warnings_(warnings) {}

  // Reads the text members of `section` (path "platform", or "" for the top level).
  bool Texts(const Json& object, const std::string& section,
             std::initializer_list<TextMember> members) {
    for (const TextMember& m : members) {
      auto it = object.find(m.name);
      if (it == object.end()) continue;
      // Nothing is converted: {"ads": {"appID": 5}} gives "ads.appID" must be a text, not a
      // number. Members earlier in the list are already stored by then, but ParseSettings drops
      // the whole Settings on failure.
      if (!it->is_string())
        return Fail(
            fmt::format("\"{}\" must be a text, not {}", Path(section, m.name), KindOf(*it)));
      *m.out = it->get<std::string>();
    }
    return true;
  }

  bool Bools(const Json& object, const std::string& section,
             std::initializer_list<BoolMember> members) {
    for (const BoolMember& m : members) {
      auto it = object.find(m.name);
      if (it == object.end()) continue;
      // A JSON 0 or 1 is a number and fails here, although FLOORBOUND_REQUIRE_REAL_NAME accepts
      // them.
      if (!it->is_boolean())
        return Fail(fmt::format("\"{}\" must be true or false, not {}", Path(section, m.name),
                                KindOf(*it)));
      *m.out = it->get<bool>();
    }
    return true;
  }

  // Warns of every member of `object` that is not one of `known`.
  void Unknown(const Json& object, const std::string& section,
               const std::vector<std::string>& known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      if (std::find(known.begin(), known.end(), it.key()) != known.end()) continue;
      warnings_.push_back(fmt::format("settings {}: unknown member \"{}\" is ignored", name_,
                                      Path(section, it.key())));
    }
  }

  // The section `key` of `doc`: null when absent, an error when it is not an object.
  const Json* Section(const Json& doc, const char* key) {
    auto it = doc.find(key);
    if (it == doc.end()) return nullptr;
    if (!it->is_object()) {
      Fail(fmt::format("\"{}\" must be an object, not {}", key, KindOf(*it)));
      // The same null as for an absent section, so callers must ask Failed() afterwards to tell
      // the two apart.
      return nullptr;
    }
    return &*it;
  }

  bool Fail(std::string message) {
    // The first problem wins. The false result lets Texts and Bools record a failure and return it
    // in one statement.
    if (problem_.empty()) problem_ = std::move(message);
    return false;
  }
  bool Failed() const { return !problem_.empty(); }
  const std::string& Problem() const { return problem_; }

 private:
  static std::string Path(const std::string& section, const std::string& member) {
    // "platform" and "origin" give "platform.origin"; at the top level "font" stays "font".
    return section.empty() ? member : section + "." + member;
  }

  std::string name_;
  std::vector<std::string>& warnings_;
  std::string problem_;
};

// The language a deployment shows until the player picks one: a tag the game speaks.
std::optional<std::string> LanguageProblem(const std::string& tag) {
  if (tag.empty() || platform::LanguageOfTag(tag)) return std::nullopt;
  std::string tags;
  for (platform::Language l : platform::LANGUAGES)
    tags += (tags.empty() ? "\"" : " or \"") + std::string(platform::LanguageTag(l)) + "\"";
  return fmt::format("must be {}, not \"{}\"", tags, tag);
}

// What an outside service's setting must be, or nullopt when `value` is that. Checked for
// the file's members and the environment's variables alike, so a deployment's mistake is
// named at start rather than met as a failed login. The platform's origin must be https: the
// game sends the sign, the player's id, tokens and the install credential there.
std::optional<std::string> OriginProblem(const std::string& value) {
  const std::string_view host = std::string_view(value).substr(std::min<size_t>(8, value.size()));
  if (value.empty() || (value.starts_with("https://") && !host.empty() && host.front() != '/' &&
                        host.find_first_of(" \t") == std::string_view::npos))
    return std::nullopt;
  return fmt::format("must be an https:// address, not \"{}\"", value);
}

std::optional<std::string> SecretProblem(const std::string& value) {
  const bool hex =
      value.size() == 32 && value.find_first_not_of("0123456789abcdef") == std::string::npos;
  // The secret itself is never repeated in a message.
  if (hex) return std::nullopt;
  return std::string("must be 32 lowercase hex digits");
}

std::optional<std::string> FileProblem(const std::string& value) {
  if (value.empty()) return std::nullopt;
  std::error_code ec;
  if (std::filesystem::is_directory(value, ec)) return fmt::format("names a folder: {}", value);
  if (!std::filesystem::is_regular_file(value, ec)) return fmt::format("names no file: {}", value);
  return std::nullopt;
}

struct Checked {
  const char* member;  // in the file
  const char* variable;
  const std::string* value;
  std::optional<std::string> (*problem)(const std::string&);
};

std::vector<Checked> CheckedValues(const Settings& s) {
  return {{"platform.origin", "FLOORBOUND_PLATFORM_ORIGIN", &s.platformOrigin, OriginProblem},
          {"platform.appSecret", "FLOORBOUND_APP_SECRET", &s.appSecret, SecretProblem},
          {"platform.caFile", "FLOORBOUND_CA_FILE", &s.caFile, FileProblem},
          {"language", "FLOORBOUND_LANGUAGE", &s.language, LanguageProblem}};
}

// Used on a default SimulatedAdSettings turned into JSON, so the names accepted under "adsdk"
// follow what that conversion writes and need no second list here.
std::vector<std::string> KeysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

}  // namespace

std::optional<Settings> ParseSettings(std::string_view text, const std::string& name,
                                      std::string* error) {
  auto fail = [&](const std::string& message) -> std::optional<Settings> {
    if (error) *error = "settings " + name + ": " + message;
    return std::nullopt;
  };
  Settings s;
  s.appSecret = DEVELOPMENT_APP_SECRET;
  s.adIds = game::Ads::Defaults();
  std::string parseError;
  auto doc = platform::ParseJson(text, &parseError);
  if (!doc) return fail("not valid JSON: " + parseError);
  if (!doc->is_object()) return fail("expected a JSON object");

  Reader r(name, s.warnings);
  r.Unknown(*doc, "", {"font", "language", "dev", "platform", "ads", "adsdk"});
  if (!r.Texts(*doc, "", {{"font", &s.font}, {"language", &s.language}}) ||
      !r.Bools(*doc, "", {{"dev", &s.dev}}))
    return fail(r.Problem());
  if (const Json* p = r.Section(*doc, "platform")) {
    r.Unknown(*p, "platform", {"origin", "appSecret", "caFile", "requireRealName"});
    if (!r.Texts(
            *p, "platform",
            {{"origin", &s.platformOrigin}, {"appSecret", &s.appSecret}, {"caFile", &s.caFile}}) ||
        !r.Bools(*p, "platform", {{"requireRealName", &s.requireRealName}}))
      return fail(r.Problem());
  }
  if (r.Failed()) return fail(r.Problem());
  if (const Json* a = r.Section(*doc, "ads")) {
    r.Unknown(*a, "ads", {"appID", "appKey", "placement", "placement2"});
    if (!r.Texts(*a, "ads",
                 {{"appID", &s.adIds.appID},
                  {"appKey", &s.adIds.appKey},
                  {"placement", &s.adIds.placement},
                  {"placement2", &s.adIds.placement2}}))
      return fail(r.Problem());
  }
  if (r.Failed()) return fail(r.Problem());
  if (const Json* a = r.Section(*doc, "adsdk")) {
    // The members are those of the simulated SDK's settings record, as it writes them.
    r.Unknown(*a, "adsdk", KeysOf(Json(platform::SimulatedAdSettings{})));
    platform::JsonReadProblems problems;
    platform::SimulatedAdSettings adsdk = a->get<platform::SimulatedAdSettings>();
    if (!problems.Empty()) return fail("adsdk." + problems.Items().front());
    for (const auto& p : adsdk.RangeProblems())
      return fail(fmt::format("\"adsdk.{}\" {}", p.member, p.requirement));
    s.adsdk = adsdk;
  }
  if (r.Failed()) return fail(r.Problem());
  // The defaults pass, so a problem is the file's.
  for (const Checked& c : CheckedValues(s))
    if (const auto problem = c.problem(*c.value))
      return fail(fmt::format("\"{}\" {}", c.member, *problem));
  return s;
}

std::optional<Settings> LoadSettings(const std::filesystem::path& file, std::string* error,
                                     const std::function<const char*(const char*)>& getenvFn) {
  auto env = [&](const char* name) -> const char* {
    return getenvFn ? getenvFn(name) : std::getenv(name);
  };
  std::optional<Settings> s = Settings{};
  s->appSecret = DEVELOPMENT_APP_SECRET;
  s->adIds = game::Ads::Defaults();
  if (!file.empty()) {
    auto fail = [&](const std::string& why) -> std::optional<Settings> {
      if (error) *error = "settings " + file.string() + ": " + why;
      return std::nullopt;
    };
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) return fail("is a folder, not a settings file");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(std::string("cannot read the file: ") + std::strerror(errno));
    std::stringstream text;
    text << in.rdbuf();
    s = ParseSettings(text.str(), file.string(), error);
    if (!s) return std::nullopt;
  }
  if (const char* v = env("FLOORBOUND_FONT"); v && *v) s->font = v;
  if (const char* v = env("FLOORBOUND_LANGUAGE"); v && *v) s->language = v;
  if (const char* v = env("FLOORBOUND_PLATFORM_ORIGIN"); v && *v) s->platformOrigin = v;
  if (const char* v = env("FLOORBOUND_APP_SECRET"); v && *v) s->appSecret = v;
  if (const char* v = env("FLOORBOUND_CA_FILE"); v && *v) s->caFile = v;
  if (const char* v = env("FLOORBOUND_REQUIRE_REAL_NAME"); v && *v)
    s->requireRealName = std::string_view(v) != "0" && std::string_view(v) != "false";
  for (const Checked& c : CheckedValues(*s)) {
    const char* v = env(c.variable);
    if (!v || !*v) continue;
    if (const auto problem = c.problem(v)) {
      if (error) *error = fmt::format("{} {}", c.variable, *problem);
      return std::nullopt;
    }
  }
  // The development secret is the embedded platform's alone: a platform of the deployment's
  // own has a secret of its own, and signing for it with one that ships in the open would
  // prove nothing.
  if (!s->platformOrigin.empty() && s->appSecret == DEVELOPMENT_APP_SECRET) {
    if (error)
      *error =
          "settings: \"platform.origin\" (or FLOORBOUND_PLATFORM_ORIGIN) is set without "
          "\"platform.appSecret\" (or FLOORBOUND_APP_SECRET): the platform's own secret is "
          "needed";
    return std::nullopt;
  }
  s->adsdk.ApplyEnvironment(getenvFn);
  return s;
}

}  // namespace app
