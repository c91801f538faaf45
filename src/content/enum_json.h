#pragma once

#include <string>

#include "platform/util/json.h"

namespace game::enum_json {

/// Reads an enumeration stored by its number, accepting only the numbers 0 to count - 1. A
/// problem is reported (platform::JsonReadProblems) and leaves `out` as it was.
template <typename BasicJsonType, typename E>
void ReadNumber(const BasicJsonType& j, E& out, int count) {
  if (!j.is_number_integer()) {
    platform::JsonReportProblem(
        platform::json_detail::TypeProblem("the number of a value", j.type_name()));
    return;
  }
  const auto value = j.template get<int64_t>();
  if (value < 0 || value >= count) {
    platform::JsonReportProblem(platform::json_detail::ValueProblem(
        ("0 to " + std::to_string(count - 1)).c_str(), j.dump()));
    return;
  }
  out = static_cast<E>(value);
}

}  // namespace game::enum_json

/// Defines to_json (the number) and from_json (a checked number) for an enumeration of `count`
/// values numbered from 0. Use it at namespace scope next to the enumeration.
#define FLOORBOUND_JSON_ENUM_NUMBER(Enum, count)    \
  template <typename BasicJsonType>                 \
  void to_json(BasicJsonType& j, const Enum& e) {   \
    j = static_cast<int>(e);                        \
  }                                                 \
  template <typename BasicJsonType>                 \
  void from_json(const BasicJsonType& j, Enum& e) { \
    ::game::enum_json::ReadNumber(j, e, count);     \
  }
