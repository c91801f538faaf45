#pragma once

#include <string>

#include "platform/util/json.h"

namespace game {

/// The advertising identifiers of a deployment.
struct AdIds {
  std::string appID = "fbdev7app2k4q1";
  std::string appKey = "3f9a1c7e5b2d4086a1e9c3b7d5f20486";
  std::string placement = "fbdevrwd8v3k2m";
  std::string placement2 = "fbdevint5q9x7p";

  /// Reads "appID", "appKey", "placement" and "placement2"; each missing member keeps the
  /// development value above.
  static AdIds FromJson(const platform::Json& j);
};

}  // namespace game
