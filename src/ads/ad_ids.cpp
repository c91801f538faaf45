/*
 * Overlays the string members found in a JSON object on the built-in identifiers; a non-object, or
 * a member of another type, changes nothing.
 */
#include "ads/ad_ids.h"

namespace game {

AdIds AdIds::FromJson(const platform::Json& j) {
  AdIds ids;
  if (!j.is_object()) return ids;
  auto read = [&](const char* name, std::string& field) {
    auto it = j.find(name);
    if (it != j.end() && it->is_string()) field = it->get<std::string>();
  };
  read("appID", ids.appID);
  read("appKey", ids.appKey);
  read("placement", ids.placement);
  read("placement2", ids.placement2);
  return ids;
}

}  // namespace game
