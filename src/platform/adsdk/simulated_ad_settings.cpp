/*
 * Builds the simulated SDK's settings from JSON and then lets environment variables override
 * single fields. Both routes end in Clamp, so the delays and the fill rate they leave behind are
 * in range.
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

bool ParseInt(const char* text, int64_t& out) {
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // The whole text has to be a number: "12ms" stops at the "m", an empty text consumes nothing,
  // and a value too large for long long sets errno.
  if (errno != 0 || end == text || *end != '\0') return false;
  out = v;
  return true;
}

bool ParseDouble(const char* text, double& out) {
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0') return false;
  out = v;
  return true;
}

}  // namespace

void SimulatedAdSettings::ApplyEnvironment(const std::function<const char*(const char*)>& getenv) {
  auto read = [&](const char* name) -> const char* {
    // An empty function means the process environment.
    return getenv ? getenv(name) : std::getenv(name);
  };
  auto ignored = [](const char* name, const char* value) {
    log::Error(fmt::format("Ignoring {}={}: not a number", name, value));
  };
  auto integer = [&](const char* name, auto& field) {
    const char* value = read(name);
    if (!value) return;
    int64_t v = 0;
    using Field = std::remove_reference_t<decltype(field)>;
    // The range check uses the field's own type, so -1 is refused for the unsigned seed instead of
    // wrapping to a huge value.
    if (ParseInt(value, v) && std::in_range<Field>(v))
      field = static_cast<Field>(v);
    else
      ignored(name, value);
  };
  if (const char* value = read("FLOORBOUND_AD_FILL")) {
    double v = 0;
    if (ParseDouble(value, v))
      fillRate = v;
    else
      ignored("FLOORBOUND_AD_FILL", value);
  }
  integer("FLOORBOUND_AD_DELAY_MS", loadDelayMs);
  integer("FLOORBOUND_AD_INIT_DELAY_MS", initDelayMs);
  integer("FLOORBOUND_AD_REGION", regionCode);
  integer("FLOORBOUND_AD_CONSENT", consentLevel);
  integer("FLOORBOUND_AD_COUNTDOWN_MS", rewardCountdownMs);
  integer("FLOORBOUND_AD_SEED", seed);
  // Goes through an int because the variable is numeric. Starting from the current value keeps it
  // when the variable is unset or ignored.
  int fails = initFails ? 1 : 0;
  integer("FLOORBOUND_AD_INIT_FAILS", fails);
  initFails = fails != 0;
  Clamp();
}

void SimulatedAdSettings::Clamp() {
  loadDelayMs = std::max(loadDelayMs, 0);
  initDelayMs = std::max(initDelayMs, 0);
  rewardCountdownMs = std::max(rewardCountdownMs, 0);
  interstitialCountdownMs = std::max(interstitialCountdownMs, 0);
  // At 0 the cap in Load would discard every loaded ad.
  cacheSize = std::max(cacheSize, 1);
  fillRate = std::clamp(fillRate, 0.0, 1.0);
}

}  // namespace platform
