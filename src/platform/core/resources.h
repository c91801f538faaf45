#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/design/assets.h"
#include "platform/util/json.h"

namespace platform {

/// Assets shipped with the game, loaded by name: "Config" is the file `config.json` in the
/// assets folder of the running engine (or of the build when no engine runs). Names map to
/// lower-case file names.
class Resources {
 public:
  /// The folder the names are looked up in.
  static std::filesystem::path Root();
  /// The file that `name` stands for.
  static std::filesystem::path PathOf(std::string_view name);
  /// The JSON document of asset `name`; nullopt when the file is missing or is not JSON (both
  /// logged as errors with the file's path).
  [[nodiscard]] static std::optional<Json> LoadJson(std::string_view name);
};

// Asset references read and write as their path text (null reads as no asset), so records
// that hold them can use FLOORBOUND_JSON_FIELDS.
namespace resources_detail {
template <typename BasicJsonType, typename A>
void ReadAssetPath(const BasicJsonType& j, A& out) {
  if (j.is_null()) {
    out.path.clear();
  } else if (j.is_string()) {
    out.path = j.template get<std::string>();
  } else {
    JsonReportProblem(json_detail::TypeProblem("asset path", j.type_name()));
  }
}
}  // namespace resources_detail

#define FLOORBOUND_ASSET_REF_JSON(Ref)               \
  template <typename BasicJsonType>                  \
  void to_json(BasicJsonType& j, const Ref& ref) {   \
    j = ref.path;                                    \
  }                                                  \
  template <typename BasicJsonType>                  \
  void from_json(const BasicJsonType& j, Ref& ref) { \
    resources_detail::ReadAssetPath(j, ref);         \
  }

FLOORBOUND_ASSET_REF_JSON(PictureRef)
FLOORBOUND_ASSET_REF_JSON(SoundRef)
FLOORBOUND_ASSET_REF_JSON(SkeletonRef)
FLOORBOUND_ASSET_REF_JSON(DesignRef)

#undef FLOORBOUND_ASSET_REF_JSON

}  // namespace platform
