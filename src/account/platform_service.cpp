#include "account/platform_service.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <openssl/rand.h>
#include <openssl/sha.h>

#include "platform/util/hex.h"
#include "platform/util/json.h"

namespace account {

namespace {

using platform::Json;

constexpr const char* MSG_OK = "ok";
constexpr int64_t MAX_RANK_PAGE_SIZE = 50;
constexpr size_t TOKEN_BYTES = 32;

using platform::Hex;

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Reply Answer(const Json& data, const char* msg = MSG_OK) {
  return {200, Dump(Json{{"errno", 1}, {"msg", msg}, {"data", data}})};
}

// A refusal of the platform: the game shows `msg` to the player as it is.
Reply Refuse(const std::string& msg, int status = 200) {
  return {status, Dump(Json{{"errno", 0}, {"msg", msg}, {"data", Json::object()}})};
}

// The value of parameter `name`; nullopt when it is missing. `repeated` is set when it comes
// more than once, which no client of ours sends.
std::optional<std::string> Param(const Params& params, std::string_view name, bool& repeated) {
  std::optional<std::string> value;
  for (const auto& [n, v] : params) {
    if (n != name) continue;
    if (value) repeated = true;
    value = v;
  }
  return value;
}

// Reads the parameters `names`; on a missing or repeated one sets a 400 refusal.
bool Require(const Params& params, std::initializer_list<const char*> names,
             std::vector<std::string>& values, Reply& reply) {
  values.clear();
  for (const char* name : names) {
    bool repeated = false;
    auto v = Param(params, name, repeated);
    if (repeated) {
      reply = Refuse(std::string("参数重复：") + name, 400);
      return false;
    }
    if (!v) {
      reply = Refuse(std::string("缺少参数：") + name, 400);
      return false;
    }
    values.push_back(std::move(*v));
  }
  return true;
}

int64_t UnixSeconds(TimePoint t) {
  return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace

struct PlatformService::Signed {
  int64_t time = 0;
  TimePoint now;
};

PlatformService::PlatformService(ServiceOptions options, PlayerDb& db)
    : options_(std::move(options)),
      db_(db),
      idKey_(options_.idKey ? *options_.idKey : IdHashKey::Random()),
      logins_(options_.loginsPerAddress),
      accounts_(options_.accountsPerAddress) {}

std::string PlatformService::IdHash(std::string_view number) const { return idKey_.Hash(number); }

std::string PlatformService::TokenHash(std::string_view token) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(token.data()), token.size(), digest);
  return Hex(digest, sizeof digest);
}

TimePoint PlatformService::Now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

bool PlatformService::CheckSigned(const Params& params, Signed& out, Reply& reply) const {
  std::vector<std::string> v;
  if (!Require(params, {"package_id", "time", "sign"}, v, reply)) return false;
  const std::string &package = v[0], &timeText = v[1], &sign = v[2];
  const auto time = ParseDecimal(timeText);
  if (!time) {
    reply = Refuse("参数 time 应为十进制整数", 400);
    return false;
  }
  if (package != options_.packageId) {
    reply = Refuse("未知的应用");
    return false;
  }
  if (!ConstantTimeEquals(sign, Sign(package, timeText, options_.secret))) {
    reply = Refuse("签名错误");
    return false;
  }
  out.time = *time;
  out.now = Now();
  return true;
}

bool PlatformService::CheckFresh(const Params& params, Signed& out, Reply& reply) const {
  if (!CheckSigned(params, out, reply)) return false;
  if (std::llabs(out.time - LocalTimeStamp(out.now)) > options_.timeWindowSeconds) {
    reply = Refuse("请求时间与服务器时间相差过大，请校准设备时间");
    return false;
  }
  return true;
}

std::optional<std::string> PlatformService::KeptOut(const PlayerRecord& player,
                                                    TimePoint now) const {
  if (!player.verified) {
    if (options_.requireRealName) return MSG_NOT_VERIFIED;
    return std::nullopt;
  }
  // Only the birth year is kept: who turns 18 this year counts as a minor only while the
  // login has not asked for the number again.
  if (!player.adult && ToBeijing(now).date.year - player.birthYear < 18 && !MinorsMayPlay(now))
    return MSG_MINOR_HOURS;
  return std::nullopt;
}

bool PlatformService::CheckPlayer(const Params& params, Right right, Signed& s,
                                  PlayerRecord& player, Reply& reply) {
  if (!CheckFresh(params, s, reply)) return false;
  std::vector<std::string> v;
  if (!Require(params, {"user_id"}, v, reply)) return false;
  const auto id = ParseDecimal(v[0]);
  auto found = id ? db_.Find(*id) : std::nullopt;
  if (!found) {
    reply = Refuse("用户不存在");
    return false;
  }
  player = std::move(*found);
  if (right == Right::Read) return true;
  // The sign only shows the request comes from a copy of the game, which anyone may hold:
  // changing a player's data takes the token of that player's own login.
  if (!Require(params, {"token"}, v, reply)) return false;
  const auto owner = db_.SessionPlayer(TokenHash(v[0]), UnixSeconds(s.now));
  if (!owner || *owner != player.id) {
    reply = Refuse(MSG_BAD_TOKEN);
    return false;
  }
  // A token outlives the hours a minor may play, and an account can lose its verification.
  if (const auto out = KeptOut(player, s.now)) {
    reply = Refuse(*out);
    return false;
  }
  return true;
}

std::optional<std::string> PlatformService::OpenSession(int64_t id, int64_t nowUnix) {
  unsigned char random[TOKEN_BYTES];
  if (RAND_bytes(random, sizeof random) != 1) return std::nullopt;
  std::string token = Hex(random, sizeof random);
  if (!db_.AddSession(id, TokenHash(token), nowUnix, nowUnix + options_.tokenSeconds,
                      options_.tokensPerPlayer))
    return std::nullopt;
  return token;
}

std::optional<Reply> PlatformService::Limited(RateLimiter& limiter, const Caller& caller,
                                              TimePoint now) {
  const double seconds = std::chrono::duration<double>(now.time_since_epoch()).count();
  const int wait = limiter.Take(caller.address, seconds);
  if (wait == 0) return std::nullopt;
  Reply reply = Refuse(MSG_TOO_MANY, 429);
  reply.retryAfter = wait;
  return reply;
}

Reply PlatformService::Login(const Params& params, const Caller& caller) {
  if (auto limited = Limited(logins_, caller, Now())) return *limited;
  Signed s;
  Reply reply;
  if (!CheckFresh(params, s, reply)) return reply;
  bool repeated = false;
  const auto userId = Param(params, "user_id", repeated);
  if (repeated) return Refuse("参数重复：user_id", 400);
  const int64_t nowUnix = UnixSeconds(s.now);

  // The id names the account; only its credential proves the login is its player's. Without
  // it the login is a new player's, as when the id is unknown (the platform's database was
  // reset, the id is damaged): refusing would lock out a player whose game lost its
  // credential, and telling would show which ids exist.
  std::optional<PlayerRecord> player;
  if (userId)
    if (auto id = ParseDecimal(*userId)) player = db_.Find(*id);
  std::string credential;
  auto newCredential = [&] {
    unsigned char random[TOKEN_BYTES];
    if (RAND_bytes(random, sizeof random) != 1) return false;
    credential = Hex(random, sizeof random);
    return true;
  };
  if (player) {
    if (player->credentialHash.empty()) {
      // An account from before credentials: nothing proves whose it is, so only a platform
      // whose callers are all its player lets the next login claim it.
      if (!options_.claimOldAccounts) {
        player.reset();
      } else {
        if (!newCredential()) return Refuse("服务器繁忙，请稍后重试", 500);
        if (!db_.ClaimCredential(player->id, TokenHash(credential))) player.reset();
      }
    } else if (caller.credential.empty() ||
               !ConstantTimeEquals(TokenHash(caller.credential), player->credentialHash)) {
      player.reset();
    }
  }
  if (!player) {
    if (auto limited = Limited(accounts_, caller, s.now)) return *limited;
    if (!newCredential()) return Refuse("服务器繁忙，请稍后重试", 500);
    const int64_t id = db_.Create(nowUnix, TokenHash(credential));
    if (id == 0 || !(player = db_.Find(id))) return Refuse("服务器繁忙，请稍后重试", 500);
  }
  if (!db_.RecordLogin(player->id, s.time, nowUnix)) return Refuse("服务器繁忙，请稍后重试", 500);

  bool needRealName = false;
  if (!player->verified) {
    needRealName = options_.requireRealName;
  } else if (!player->adult) {
    // Only the birth year is kept: who turns 18 this year is asked for the number again
    // outside the minors' hours, so the exact birthday decides.
    const int yearsSinceBirth = ToBeijing(s.now).date.year - player->birthYear;
    if (yearsSinceBirth > 18) {
      db_.SetAdult(player->id);
    } else if (!MinorsMayPlay(s.now)) {
      if (yearsSinceBirth < 18) return Refuse(MSG_MINOR_HOURS);
      needRealName = true;
    }
  }
  Json data = {{"need_real_name", needRealName ? 1 : 0},
               {"user_id", player->id},
               {"privacy_url", options_.publicOrigin + "/privacy"},
               {"protocol_url", options_.publicOrigin + "/agreement"}};
  if (!credential.empty()) data["credential"] = credential;
  // A session only for who may play now; who must pass the form first gets it from there.
  if (!needRealName) {
    const auto token = OpenSession(player->id, nowUnix);
    if (!token) return Refuse("服务器繁忙，请稍后重试", 500);
    data["token"] = *token;
  }
  return Answer(data);
}

Reply PlatformService::SetIdCard(const Params& params, const Caller& caller) {
  Signed s;
  Reply reply;
  if (!CheckSigned(params, s, reply)) return reply;
  std::vector<std::string> v;
  if (!Require(params, {"user_id", "id_card", "true_name"}, v, reply)) return reply;
  const std::string &idCard = v[1], &trueName = v[2];
  const auto id = ParseDecimal(v[0]);
  auto player = id ? db_.Find(*id) : std::nullopt;
  if (!player) return Refuse("用户不存在");
  // The form belongs to the login that showed it: the same install's credential, and the
  // login's time and sign, which count as long as that login is recent, however long the form
  // stays open.
  if (!player->credentialHash.empty() &&
      (caller.credential.empty() ||
       !ConstantTimeEquals(TokenHash(caller.credential), player->credentialHash)))
    return Refuse(MSG_BAD_TOKEN);
  if (player->loginStamp != s.time || UnixSeconds(s.now) - player->loginAt < 0 ||
      UnixSeconds(s.now) - player->loginAt > options_.sessionSeconds)
    return Refuse("登录已过期，请重新启动游戏");

  if (!IsValidRealName(trueName)) return Refuse("请填写2至20个字的真实姓名");
  const BeijingTime today = ToBeijing(s.now);
  const auto card = ParseIdCard(idCard, today.date);
  if (!card) return Refuse("身份证号码无效，请检查后重新填写");
  const std::string hash = IdHash(card->number);
  if (player->verified && player->idHash != hash)
    return Refuse("该账号已完成实名认证，不能更换身份证号码");
  const bool adult = AgeOn(card->birth, today.date) >= 18;
  // One number verifies one account: an account that held it before is left unverified (its
  // player lost the game's credential and started anew, or lent the number).
  if (db_.SetVerified(player->id, hash, card->birth.year, adult) == PlayerDb::Bind::Failed)
    return Refuse("服务器繁忙，请稍后重试", 500);
  const bool entry = adult || MinorsMayPlay(s.now);
  Json data = {{"can_entry_game", entry ? 1 : 0}, {"msg", entry ? "认证成功" : MSG_MINOR_HOURS}};
  if (entry) {
    const auto token = OpenSession(player->id, UnixSeconds(s.now));
    if (!token) return Refuse("服务器繁忙，请稍后重试", 500);
    data["token"] = *token;
  }
  return Answer(data);
}

Reply PlatformService::SetInfo(const Params& params) {
  Signed s;
  PlayerRecord player;
  Reply reply;
  if (!CheckPlayer(params, Right::Owner, s, player, reply)) return reply;
  std::vector<std::string> v;
  if (!Require(params, {"name", "country"}, v, reply)) return reply;
  // The game takes any name but the empty one, spaces alone too; no country is a choice.
  const auto name = DisplayName(v[0]);
  if (!name) return Refuse("名字应为1至20个字，不含控制字符或不可见字符");
  const std::string& country = v[1];
  const auto& countries = options_.content.countries;
  if (!country.empty() && std::find(countries.begin(), countries.end(), country) == countries.end())
    return Refuse("国家或地区无效");
  if (!db_.SetProfile(player.id, *name, country)) return Refuse("服务器繁忙，请稍后重试", 500);
  return Answer({{"name", *name}, {"country", country}});
}

Reply PlatformService::UpdateRank(const Params& params) {
  Signed s;
  PlayerRecord player;
  Reply reply;
  if (!CheckPlayer(params, Right::Owner, s, player, reply)) return reply;
  std::vector<std::string> v;
  if (!Require(params, {"level"}, v, reply)) return reply;
  // A level the game has: nobody reaches level 1,000,000 of a game of a hundred.
  const auto level = ParseDecimal(v[0]);
  if (!level || *level < 1 || *level > options_.content.levelCount)
    return Refuse("参数 level 无效", 400);
  if (!db_.SetLevel(player.id, static_cast<int>(*level), UnixSeconds(s.now)))
    return Refuse("服务器繁忙，请稍后重试", 500);
  return Answer({{"level", std::max<int64_t>(*level, player.level)}});
}

Reply PlatformService::RankList(const Params& params) {
  Signed s;
  PlayerRecord player;
  Reply reply;
  // Public rankings: the sign is enough, the id only says whose rank to name.
  if (!CheckPlayer(params, Right::Read, s, player, reply)) return reply;
  std::vector<std::string> v;
  if (!Require(params, {"scope", "page"}, v, reply)) return reply;
  if (v[0] != "world" && v[0] != "local") return Refuse("参数 scope 应为 world 或 local", 400);
  const auto page = ParseDecimal(v[1]);
  // Pages reach as deep as ten million players can fill (a player far down turns to their own).
  if (!page || *page < 0 || *page > 10'000'000) return Refuse("参数 page 无效", 400);
  // The game asks for as many rows as its page shows.
  bool repeated = false;
  const auto sizeText = Param(params, "size", repeated);
  if (repeated) return Refuse("参数重复：size", 400);
  const auto asked =
      sizeText ? ParseDecimal(*sizeText) : std::optional<int64_t>(options_.rankPageSize);
  if (!asked || *asked < 1 || *asked > MAX_RANK_PAGE_SIZE) return Refuse("参数 size 无效", 400);
  // The local ranking is that of the player's own country; without one it is empty.
  const bool local = v[0] == "local";
  if (local && player.country.empty())
    return Answer({{"page", *page},
                   {"total", 0},
                   {"rows", Json::array()},
                   {"self", {{"rank", 0}, {"name", ""}}}});
  const std::string country = local ? player.country : "";
  Json rows = Json::array();
  const int size = static_cast<int>(*asked);
  for (const RankRow& r : db_.Ranking(country, static_cast<int>(*page) * size, size))
    rows.push_back({{"rank", r.rank},
                    {"name", r.displayName},
                    {"country", r.country},
                    {"level", r.level},
                    {"self", r.id == player.id ? 1 : 0}});
  return Answer({{"page", *page},
                 {"total", db_.RankedCount(country)},
                 {"rows", rows},
                 {"self",
                  {{"rank", db_.RankOf(player.id, country)},
                   {"name", player.displayName},
                   {"level", player.level}}}});
}

std::string PlatformService::PrivacyPage() {
  return R"html(<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>隐私政策</title></head>
<body>
<h1>隐私政策</h1>
<p>本平台为游戏《勇者登塔》提供账号登录与实名认证。</p>
<p>实名认证时，你填写的姓名与身份证号码只用于当次核验，不会以明文保存：我们只保存身份证号码的加密摘要（用于防止同一证件绑定多个账号）、出生年份与核验结果。</p>
<p>排行榜只显示你在游戏中自行设置的昵称与国家或地区，以及你的关卡进度。</p>
<p>我们不会向第三方提供你的信息。</p>
</body></html>
)html";
}

std::string PlatformService::AgreementPage() {
  return R"html(<!doctype html>
<html lang="zh-CN"><head><meta charset="utf-8"><title>用户协议</title></head>
<body>
<h1>用户协议</h1>
<p>欢迎来到《勇者登塔》。进入游戏前，请完成实名认证。</p>
<p>根据防沉迷规定，未满18周岁的用户仅可在周五、周六、周日20:00至21:00（北京时间）进入游戏。</p>
<p>请勿使用他人的身份信息进行认证；一个身份证号码只能认证一个账号。</p>
</body></html>
)html";
}

}  // namespace account
