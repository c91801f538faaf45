#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/adsdk/ad_sdk.h"
#include "platform/util/json.h"

namespace platform {

/// How the simulated SDK behaves: the "adsdk" object of the deployment settings, then the
/// FLOORBOUND_AD_* environment variables.
struct SimulatedAdSettings {
  int loadDelayMs = 800;  ///< from a load request to its outcome
  int initDelayMs = 300;  ///< from initialisation (and the region request) to its outcome
  double fillRate = 1.0;  ///< chance that a load gets an ad, 0 to 1
  int regionCode = AdSdk::REGION_NON_EU;
  int consentLevel = AdSdk::CONSENT_UNSET;
  int rewardCountdownMs = 5000;  ///< how long a rewarded test ad must stay up to pay
  int interstitialCountdownMs = 3000;
  int cacheSize = 1;  ///< loaded ads kept per placement
  uint64_t seed = 1;  ///< drives the fill decisions, so a run can be repeated
  bool initFails = false;

  /// Reads the "adsdk" settings object; missing members keep their defaults, wrong ones are
  /// reported (see JsonReadProblems) and keep them too.
  static SimulatedAdSettings FromJson(const Json& adsdk);
  /// A member out of its range: its name in the settings and what it must be, with the value
  /// ("must be from 0 to 1, not 7").
  struct RangeProblem {
    const char* member;
    std::string requirement;
  };
  /// Every member out of its range: negative delays, a fill rate outside 0 to 1, a region or
  /// consent level the SDK does not know, a cache of no ads.
  std::vector<RangeProblem> RangeProblems() const;
  /// Applies FLOORBOUND_AD_FILL, FLOORBOUND_AD_DELAY_MS, FLOORBOUND_AD_INIT_DELAY_MS,
  /// FLOORBOUND_AD_REGION, FLOORBOUND_AD_CONSENT, FLOORBOUND_AD_COUNTDOWN_MS,
  /// FLOORBOUND_AD_SEED and FLOORBOUND_AD_INIT_FAILS (0 or 1). A value that does not parse or
  /// is out of range is logged as an error that names the variable, and ignored. `getenv` is
  /// replaceable for tests.
  void ApplyEnvironment(const std::function<const char*(const char*)>& getenv = nullptr);
  /// Brings out-of-range values back into range (negative delays, fill outside 0..1), for
  /// settings made in code; those read from outside are refused instead (RangeProblems).
  void Clamp();
};

FLOORBOUND_JSON_FIELDS(SimulatedAdSettings, loadDelayMs, initDelayMs, fillRate, regionCode,
                       consentLevel, rewardCountdownMs, interstitialCountdownMs, cacheSize, seed,
                       initFails)

}  // namespace platform
