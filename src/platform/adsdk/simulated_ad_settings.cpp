/*
 * Keeps the simulated ad SDK's settings within their ranges, whether they come from JSON or from
 * the environment. FromJson builds a new object and clamps its numbers; it does not look at the
 * environment, so ApplyEnvironment has to be called on the object it returns. ApplyEnvironment
 * overrides one member at a time: it stores the new value, asks RangeProblems about it and puts
 * the old one back if that member is reported.
 */
#include "platform/adsdk/simulated_ad_settings.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <type_traits>
#include <utility>

#include <fmt/format.h>

#include "platform/log/log.h"

namespace platform {

SimulatedAdSettings SimulatedAdSettings::FromJson(const Json& adsdk) {
  SimulatedAdSettings s = adsdk.get<SimulatedAdSettings>();
  s.Clamp();
  return s;
}

namespace {

// Accepts a whole decimal number or nothing, and writes `out` only on success. "12ms" stops at the
// 'm' and is refused; so is an empty string, where `end` stays at `text`.
bool ParseInt(const char* text, int64_t& out) {
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an earlier error would make a good
  // number look bad.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0') return false;
  out = v;
  return true;
}

// Follows the rules of ParseInt. strtod also reads "nan" and "inf", which are left for the range
// check to refuse.
bool ParseDouble(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

std::vector<SimulatedAdSettings::RangeProblem> SimulatedAdSettings::RangeProblems() const {
  std::vector<RangeProblem> out;
  auto atLeast = [&](const char* member, int value, int least) {
    if (value < least)
      out.push_back({member, fmt::format("must be {} or more, not {}", least, value)});
  };
  atLeast("loadDelayMs", loadDelayMs, 0);
  atLeast("initDelayMs", initDelayMs, 0);
  // Negating the in-range test also catches NaN, for which both comparisons are false.
  if (!(fillRate >= 0 && fillRate <= 1))
    out.push_back({"fillRate", fmt::format("must be from 0 to 1, not {}", fillRate)});
  if (regionCode != AdSdk::REGION_NON_EU && regionCode != AdSdk::REGION_EU)
    out.push_back(
        {"regionCode", fmt::format("must be {} (outside the EU) or {} (in the EU), not {}",
                                   AdSdk::REGION_NON_EU, AdSdk::REGION_EU, regionCode)});
  if (consentLevel != AdSdk::CONSENT_UNSET && consentLevel != AdSdk::CONSENT_DENIED &&
      consentLevel != AdSdk::CONSENT_GRANTED)
    out.push_back(
        {"consentLevel", fmt::format("must be {} (not asked), {} (denied) or {} (granted), not {}",
                                     AdSdk::CONSENT_UNSET, AdSdk::CONSENT_DENIED,
                                     AdSdk::CONSENT_GRANTED, consentLevel)});
  atLeast("rewardCountdownMs", rewardCountdownMs, 0);
  atLeast("interstitialCountdownMs", interstitialCountdownMs, 0);
  atLeast("cacheSize", cacheSize, 1);
  return out;
}

void SimulatedAdSettings::ApplyEnvironment(const std::function<const char*(const char*)>& getenv) {
  auto read = [&](const char* name) -> const char* {
    return getenv ? getenv(name) : std::getenv(name);
  };
  auto ignored = [](const char* name, const char* value, const std::string& why) {
    log::Error(fmt::format("Ignoring {}={}: {}", name, value, why));
  };
  // A value in range replaces the member; any other leaves it as it was.
  auto inRange = [&](const char* name, const char* value, const char* member) {
    // RangeProblems looks at the whole object, so problems of other members are skipped: a bad
    // regionCode from JSON does not block a good fill rate. The names must match those
    // RangeProblems uses, or a bad value would stay.
    for (const RangeProblem& p : RangeProblems())
      if (std::string_view(p.member) == member) {
        ignored(name, value, p.requirement);
        return false;
      }
    return true;
  };
  auto integer = [&](const char* name, auto& field, const char* member) {
    const char* value = read(name);
    if (!value) return;
    int64_t v = 0;
    using Field = std::remove_reference_t<decltype(field)>;
    // The second test is by value and by field type: -1 parses but does not fit the unsigned seed.
    if (!ParseInt(value, v) || !std::in_range<Field>(v)) {
      ignored(name, value, "not a number");
      return;
    }
    // RangeProblems reads the members, so the value must be stored before it can be judged. With
    // loadDelayMs at 800, "-5" is stored, reported and replaced by 800 again.
    const Field before = field;
    field = static_cast<Field>(v);
    if (member && !inRange(name, value, member)) field = before;
  };
  if (const char* value = read("FLOORBOUND_AD_FILL")) {
    double v = 0;
    if (!ParseDouble(value, v)) {
      ignored("FLOORBOUND_AD_FILL", value, "not a number");
    } else {
      const double before = fillRate;
      fillRate = v;
      if (!inRange("FLOORBOUND_AD_FILL", value, "fillRate")) fillRate = before;
    }
  }
  integer("FLOORBOUND_AD_DELAY_MS", loadDelayMs, "loadDelayMs");
  integer("FLOORBOUND_AD_INIT_DELAY_MS", initDelayMs, "initDelayMs");
  integer("FLOORBOUND_AD_REGION", regionCode, "regionCode");
  integer("FLOORBOUND_AD_CONSENT", consentLevel, "consentLevel");
  integer("FLOORBOUND_AD_COUNTDOWN_MS", rewardCountdownMs, "rewardCountdownMs");
  integer("FLOORBOUND_AD_SEED", seed, nullptr);
  // Starting from the current flag means that an unset or unparsable variable writes the same flag
  // back. "2" parses and has no member to be checked against, so it is refused below.
  int fails = initFails ? 1 : 0;
  integer("FLOORBOUND_AD_INIT_FAILS", fails, nullptr);
  if (fails == 0 || fails == 1)
    initFails = fails != 0;
  else
    ignored("FLOORBOUND_AD_INIT_FAILS", read("FLOORBOUND_AD_INIT_FAILS"), "must be 0 or 1");
}

// regionCode and consentLevel are codes without a nearest valid value; they stay as they are, and
// RangeProblems can still report them.
void SimulatedAdSettings::Clamp() {
  loadDelayMs = std::max(loadDelayMs, 0);
  initDelayMs = std::max(initDelayMs, 0);
  rewardCountdownMs = std::max(rewardCountdownMs, 0);
  interstitialCountdownMs = std::max(interstitialCountdownMs, 0);
  cacheSize = std::max(cacheSize, 1);
  fillRate = std::clamp(fillRate, 0.0, 1.0);
}

}  // namespace platform
