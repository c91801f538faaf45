/*
 * Turns JSON problems into readable lines and delivers them. The innermost collector and the path
 * of members being read are kept per thread and maintained by constructors and destructors:
 * JsonReadProblems remembers the collector before it, MemberScope pushes and pops a name.
 * JsonReportProblem joins path and problem, then stores the line in that collector or logs it.
 */
#include "platform/util/json.h"

#include <fmt/format.h>

#include "platform/log/log.h"

namespace platform {

namespace {

thread_local JsonReadProblems* currentProblems = nullptr;
// Holds pointers only, so a name must outlive its MemberScope; the field macro passes string
// literals.
thread_local std::vector<const char*> memberPath;

std::string CurrentPath() {
  if (memberPath.empty()) return "document";
  std::string path;
  // List items add no index: a bad number in a list is reported under the list's name.
  for (const char* name : memberPath) {
    if (!path.empty()) path += '.';
    path += name;
  }
  return path;
}

}  // namespace

JsonReadProblems::JsonReadProblems() : outer_(currentProblems) { currentProblems = this; }

// Collectors must end in reverse order of creation, on the thread that made them, or this would
// restore the wrong one.
JsonReadProblems::~JsonReadProblems() { currentProblems = outer_; }

void JsonReportProblem(std::string_view problem) {
  std::string line = fmt::format("{}: {}", CurrentPath(), problem);
  if (currentProblems) {
    currentProblems->items_.push_back(std::move(line));
  } else {
    log::Error("json: " + line);
  }
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = json_detail::ExceptionProblem(e);
    return std::nullopt;
  }
}

namespace json_detail {

MemberScope::MemberScope(const char* name) { memberPath.push_back(name); }

MemberScope::~MemberScope() { memberPath.pop_back(); }

std::string ExceptionProblem(const std::exception& e) {
  std::string_view text = e.what();
  if (text.starts_with("[json.exception.")) {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

std::string TypeProblem(const char* expected, const char* actual) {
  return fmt::format("type must be {}, but is {}", expected, actual);
}

std::string ValueProblem(const char* expected, const std::string& actual) {
  return fmt::format("value must be {}, but is {}", expected, actual);
}

}  // namespace json_detail
}  // namespace platform
