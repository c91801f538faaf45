#include "platform/util/json.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/log/log.h"

namespace platform {

namespace {

thread_local JsonReadProblems* currentProblems = nullptr;
// Member names, and list indices as "[3]".
thread_local std::vector<std::string> memberPath;

std::string CurrentPath() {
  if (memberPath.empty()) return "document";
  std::string path;
  for (const std::string& name : memberPath) {
    if (!path.empty() && !name.starts_with('[')) path += '.';
    path += name;
  }
  return path;
}

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";
// Mends named one by one; past this many, a document is damaged all over and one more line
// says how many others there were.
constexpr size_t MAX_MEND_LINES = 8;
// Path components a mend names; a deeper place is named by its first ones.
constexpr size_t MAX_PATH_PARTS = 6;

// The length of the well-formed UTF-8 sequence at `i` (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF, which is what the parser refuses), or 0.
size_t Utf8SequenceAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size() || byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (size_t k = 2; k < length; ++k)
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  return length;
}

// One pass over a JSON text, without recursion, that bounds its nesting before the parser
// sees it and, when mending, copies it with the mends of ParseJsonMending. It follows the
// text loosely (it only needs to know what is inside a text, and which member or item it is
// in, to name it); whether the text is JSON is the parser's to say.
class Scan {
 public:
  Scan(std::string_view text, std::string* mendedText, std::vector<std::string>* mended)
      : text_(text), out_(mendedText), mended_(mended) {
    if (out_) out_->reserve(text.size());
  }

  // False with `error` when the text goes deeper than the limit and is not mended.
  bool Run(std::string& error) {
    while (i_ < text_.size()) {
      const char c = text_[i_];
      if (c == '"') {
        String();
        continue;
      }
      if (c == '[' || c == '{') {
        if (levels_.size() >= static_cast<size_t>(JSON_MAX_DEPTH)) {
          if (!out_) {
            error = fmt::format("nested deeper than {} levels (at byte {})", JSON_MAX_DEPTH, i_);
            return false;
          }
          Mend(fmt::format("nested deeper than {} levels; the deeper part is dropped",
                           JSON_MAX_DEPTH),
               true);
          SkipValue();
          *out_ += "null";
          continue;
        }
        levels_.push_back({c == '{', true, 0, {}});
      } else if (c == ']' || c == '}') {
        if (!levels_.empty()) levels_.pop_back();
      } else if (c == ',' && !levels_.empty()) {
        ++levels_.back().index;
        levels_.back().expectKey = levels_.back().object;
      }
      Copy(1);
    }
    if (mended_ && mends_ > MAX_MEND_LINES)
      mended_->push_back(fmt::format("and {} more damaged place(s)", mends_ - MAX_MEND_LINES));
    return true;
  }

 private:
  struct Level {
    bool object;
    bool expectKey;  // in an object, before a member's name
    size_t index;    // in an array, the item
    std::string key;
  };

  void Copy(size_t n) {
    if (out_) out_->append(text_.substr(i_, n));
    i_ += n;
  }

  void String() {
    const size_t start = i_;
    Copy(1);
    bool mendedUtf8 = false, mendedControl = false;
    while (i_ < text_.size() && text_[i_] != '"') {
      const auto c = static_cast<unsigned char>(text_[i_]);
      if (c == '\\') {
        Copy(std::min<size_t>(2, text_.size() - i_));
      } else if (c < 0x20 && out_) {
        *out_ += fmt::format("\\u{:04x}", c);
        ++i_;
        mendedControl = true;
      } else if (c >= 0x80) {
        const size_t length = Utf8SequenceAt(text_, i_);
        if (length > 0) {
          Copy(length);
        } else if (out_) {
          *out_ += REPLACEMENT_CHARACTER;
          ++i_;
          mendedUtf8 = true;
        } else {
          ++i_;
        }
      } else {
        Copy(1);
      }
    }
    const size_t end = i_;
    if (i_ < text_.size()) Copy(1);  // the closing quote
    if (!levels_.empty() && levels_.back().expectKey) {
      levels_.back().key = std::string(text_.substr(start + 1, end - start - 1));
      levels_.back().expectKey = false;
    }
    if (mendedUtf8) Mend("bytes that are not UTF-8 are replaced by U+FFFD");
    if (mendedControl) Mend("control characters are escaped");
  }

  // Past the container that starts at i_, strings included.
  void SkipValue() {
    size_t depth = 0;
    bool inString = false;
    for (; i_ < text_.size(); ++i_) {
      const char c = text_[i_];
      if (inString) {
        if (c == '\\') {
          ++i_;
        } else if (c == '"') {
          inString = false;
        }
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        ++depth;
      } else if ((c == ']' || c == '}') && --depth == 0) {
        ++i_;
        return;
      }
    }
  }

  // Names the member or item being read, as JsonReadProblems does. For a value nested too
  // deep, the member that holds it: the arrays inside it say nothing.
  std::string Path(bool member) const {
    size_t parts = levels_.size();
    if (member) {
      while (parts > 0 && !levels_[parts - 1].object) --parts;
    }
    std::string path;
    for (size_t k = 0; k < parts && k < MAX_PATH_PARTS; ++k) {
      const Level& level = levels_[k];
      if (level.object) {
        if (level.key.empty() && level.expectKey) break;
        if (!path.empty()) path += '.';
        path += level.key;
      } else {
        path += fmt::format("[{}]", level.index);
      }
    }
    if (parts > MAX_PATH_PARTS) path += "…";
    return path.empty() ? "document" : path;
  }

  void Mend(const std::string& what, bool member = false) {
    if (!mended_) return;
    if (++mends_ <= MAX_MEND_LINES) mended_->push_back(Path(member) + ": " + what);
  }

  std::string_view text_;
  size_t i_ = 0;
  std::string* out_;
  std::vector<std::string>* mended_;
  std::vector<Level> levels_;
  size_t mends_ = 0;
};

std::optional<std::string> SizeProblem(std::string_view text) {
  if (text.size() <= JSON_MAX_BYTES) return std::nullopt;
  return fmt::format("{} bytes, more than the {} MB a document may have", text.size(),
                     JSON_MAX_BYTES >> 20);
}

std::optional<Json> Parse(std::string_view text, std::string* error) {
  try {
    return Json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = json_detail::ExceptionProblem(e);
    return std::nullopt;
  }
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

std::optional<std::string> JsonLimitProblem(std::string_view text) {
  if (auto problem = SizeProblem(text)) return problem;
  std::string error;
  if (!Scan(text, nullptr, nullptr).Run(error)) return error;
  return std::nullopt;
}

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  if (auto problem = JsonLimitProblem(text)) {
    if (error) *error = *problem;
    return std::nullopt;
  }
  return Parse(text, error);
}

std::optional<Json> ParseJsonMending(std::string_view text, std::vector<std::string>& mended,
                                     std::string* error) {
  if (auto problem = SizeProblem(text)) {
    if (error) *error = *problem;
    return std::nullopt;
  }
  std::string mendedText;
  std::string scanError;
  std::vector<std::string> lines;
  Scan(text, &mendedText, &lines).Run(scanError);  // a mending scan refuses nothing
  std::optional<Json> document = Parse(mendedText, error);
  if (document) mended.insert(mended.end(), lines.begin(), lines.end());
  return document;
}

namespace json_detail {

MemberScope::MemberScope(const char* name) { memberPath.emplace_back(name); }

MemberScope::MemberScope(size_t index) { memberPath.push_back(fmt::format("[{}]", index)); }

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
