#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

/// JSON document type of the engine and the game: keeps members in the order they were added,
/// so saved documents read the way they were written.
using Json = nlohmann::ordered_json;

/// While alive, collects the problems that FLOORBOUND_JSON_FIELDS readers find on this thread
/// as "path: problem" strings (e.g. "settings.volume: type must be number, but is string").
/// Captures nest; the innermost one gets the problems. With none alive, problems are logged as
/// errors instead, so a damaged document never goes unnoticed.
class JsonReadProblems {
 public:
  JsonReadProblems();
  ~JsonReadProblems();
  JsonReadProblems(const JsonReadProblems&) = delete;
  JsonReadProblems& operator=(const JsonReadProblems&) = delete;

  const std::vector<std::string>& Items() const { return items_; }
  bool Empty() const { return items_.empty(); }

 private:
  friend void JsonReportProblem(std::string_view problem);
  JsonReadProblems* outer_;
  std::vector<std::string> items_;
};

/// The largest document ParseJson reads, in bytes (the biggest asset is under 100 KB).
inline constexpr size_t JSON_MAX_BYTES = 16u << 20;
/// The deepest nesting of arrays and objects ParseJson reads (the assets nest 17 deep).
/// nlohmann's parser recurses per level, so a document nested 200,000 deep would overflow the
/// stack: the nesting is measured first, without recursion.
inline constexpr int JSON_MAX_DEPTH = 256;

/// Why `text` is not even given to the parser: larger than JSON_MAX_BYTES or nested deeper
/// than JSON_MAX_DEPTH; nullopt when it is within both.
[[nodiscard]] std::optional<std::string> JsonLimitProblem(std::string_view text);

/// Parses `text` within the limits above; on a syntax error or a document past a limit
/// returns nullopt and, when `error` is given, stores the message there.
[[nodiscard]] std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);

/// Parses a document that a damaged store may hold, mending what would otherwise make the
/// whole document unreadable when only one member is wrong: a value nested deeper than
/// JSON_MAX_DEPTH becomes null, bytes of a text that are not UTF-8 become U+FFFD and raw
/// control characters in a text are escaped. Each mend adds a line naming the member to
/// `mended` ("name: nested deeper than 256 levels; the deeper part is dropped"), so that the
/// reader can repair that member alone. A document that is no JSON even so gives nullopt.
[[nodiscard]] std::optional<Json> ParseJsonMending(std::string_view text,
                                                   std::vector<std::string>& mended,
                                                   std::string* error = nullptr);

/// Records `problem` for the member being read (see JsonReadProblems).
void JsonReportProblem(std::string_view problem);

namespace json_detail {

/// Names the member being read while alive, so nested problems carry a dotted path.
class MemberScope {
 public:
  explicit MemberScope(const char* name);
  /// The item at `index` of the list being read ("stars[1]").
  explicit MemberScope(size_t index);
  ~MemberScope();
  MemberScope(const MemberScope&) = delete;
  MemberScope& operator=(const MemberScope&) = delete;
};

/// nlohmann's exception text without its "[json.exception.type_error.302] " prefix.
std::string ExceptionProblem(const std::exception& e);
std::string TypeProblem(const char* expected, const char* actual);
std::string ValueProblem(const char* expected, const std::string& actual);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

/// Reads `j` into `out`; on a problem reports it and returns false, leaving `out` unusable.
/// Numbers and booleans are read strictly: nlohmann would turn true into 1 or 3.7 into 3, or
/// wrap 1e10 into an int, which for a saved profile means silently wrong data. The items of a
/// list are read the same way (nlohmann's own conversion of a list of numbers would cast 6e30
/// to an int, which is undefined behaviour).
template <typename BasicJsonType, typename T>
bool ReadValue(const BasicJsonType& j, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) {
      JsonReportProblem(TypeProblem("boolean", j.type_name()));
      return false;
    }
    out = j.template get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    if (j.is_number_unsigned()) {
      const auto value = j.template get<uint64_t>();
      if (!std::in_range<T>(value)) {
        JsonReportProblem(ValueProblem("in range", j.dump()));
        return false;
      }
      out = static_cast<T>(value);
    } else if (j.is_number_integer()) {
      const auto value = j.template get<int64_t>();
      if (!std::in_range<T>(value)) {
        JsonReportProblem(ValueProblem("in range", j.dump()));
        return false;
      }
      out = static_cast<T>(value);
    } else if (j.is_number_float()) {
      JsonReportProblem(ValueProblem("an integer", j.dump()));
      return false;
    } else {
      JsonReportProblem(TypeProblem("number", j.type_name()));
      return false;
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) {
      JsonReportProblem(TypeProblem("number", j.type_name()));
      return false;
    }
    out = j.template get<T>();
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) {
      JsonReportProblem(TypeProblem("array", j.type_name()));
      return false;
    }
    T items;
    items.reserve(j.size());
    for (const auto& item : j) {
      MemberScope scope(items.size());
      typename T::value_type value{};
      if (!ReadValue(item, value)) return false;
      items.push_back(std::move(value));
    }
    out = std::move(items);
  } else {
    try {
      j.get_to(out);
    } catch (const nlohmann::json::exception& e) {
      JsonReportProblem(ExceptionProblem(e));
      return false;
    }
  }
  return true;
}

/// Reads member `name` of object `j` into `out`; a missing member, or one that cannot be read,
/// leaves `out` at `fallback`.
template <typename BasicJsonType, typename T>
void ReadMember(const BasicJsonType& j, const char* name, T& out, const T& fallback) {
  const auto it = j.find(name);
  if (it == j.end()) {
    out = fallback;
    return;
  }
  MemberScope scope(name);
  T value = fallback;
  if (ReadValue(*it, value)) {
    out = std::move(value);
  } else {
    out = fallback;
  }
}

/// Checks that the document read into a record is an object; reports it otherwise.
template <typename BasicJsonType>
bool ExpectObject(const BasicJsonType& j) {
  if (j.is_object()) return true;
  JsonReportProblem(TypeProblem("object", j.type_name()));
  return false;
}

}  // namespace json_detail
}  // namespace platform

#define FLOORBOUND_JSON_TO_MEMBER(m) floorbound_json_j[#m] = floorbound_json_v.m;
#define FLOORBOUND_JSON_FROM_MEMBER(m)                                            \
  ::platform::json_detail::ReadMember(floorbound_json_j, #m, floorbound_json_v.m, \
                                      floorbound_json_defaults.m);

/// Defines to_json and from_json for a struct with public members, for Json (ordered) and
/// nlohmann::json alike. Use it at namespace scope next to the struct:
///
///   FLOORBOUND_JSON_FIELDS(Settings, volume, language)
///
/// to_json writes the members in the order given. from_json reads every member it can: a
/// missing member keeps the value of a default-constructed Type, and so does a member of the
/// wrong type, which is also reported with its path (see platform::JsonReadProblems). Unknown
/// members are ignored, so older builds read newer documents. Nested records that use the macro
/// are read member by member in the same way.
#define FLOORBOUND_JSON_FIELDS(Type, ...)                                                       \
  template <typename BasicJsonType,                                                             \
            std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void to_json(BasicJsonType& floorbound_json_j, const Type& floorbound_json_v) {               \
    floorbound_json_j = BasicJsonType::object();                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FLOORBOUND_JSON_TO_MEMBER, __VA_ARGS__))           \
  }                                                                                             \
  template <typename BasicJsonType,                                                             \
            std::enable_if_t<::nlohmann::detail::is_basic_json<BasicJsonType>::value, int> = 0> \
  void from_json(const BasicJsonType& floorbound_json_j, Type& floorbound_json_v) {             \
    const Type floorbound_json_defaults{};                                                      \
    if (!::platform::json_detail::ExpectObject(floorbound_json_j)) {                            \
      floorbound_json_v = floorbound_json_defaults;                                             \
      return;                                                                                   \
    }                                                                                           \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(FLOORBOUND_JSON_FROM_MEMBER, __VA_ARGS__))         \
  }
