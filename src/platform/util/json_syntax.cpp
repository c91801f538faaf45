#include "platform/util/json_syntax.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/utf8.h"
#include "platform/util/json.h"

namespace platform {

namespace {

class Checker {
 public:
  explicit Checker(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document() {
    if (static_cast<size_t>(end_ - p_) > JSON_MAX_BYTES) return false;
    if (end_ - p_ >= 3 && Byte(0) == 0xEF && Byte(1) == 0xBB && Byte(2) == 0xBF) p_ += 3;
    SkipSpace();
    if (!Value()) return false;
    SkipSpace();
    return p_ == end_;
  }

 private:
  uint8_t Byte(std::ptrdiff_t at = 0) const { return static_cast<uint8_t>(p_[at]); }
  bool More() const { return p_ < end_; }

  void SkipSpace() {
    while (More() && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Literal(std::string_view word) {
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word)
      return false;
    p_ += word.size();
    return true;
  }

  // Values nest through an explicit stack, so that no document can exhaust this one.
  bool Value() {
    std::vector<char> open;  // '{' or '['
    for (;;) {
      if (!More()) return false;
      bool scalar = true;
      switch (*p_) {
        case '{':
        case '[': {
          // An empty one is a level of nesting too.
          if (open.size() >= static_cast<size_t>(JSON_MAX_DEPTH)) return false;
          const char kind = *p_++;
          SkipSpace();
          if (More() && *p_ == (kind == '{' ? '}' : ']')) {
            ++p_;
            break;  // empty: a whole value
          }
          open.push_back(kind);
          if (kind == '{' && !Key()) return false;
          scalar = false;
          break;
        }
        case '"':
          if (!String()) return false;
          break;
        case 't':
          if (!Literal("true")) return false;
          break;
        case 'f':
          if (!Literal("false")) return false;
          break;
        case 'n':
          if (!Literal("null")) return false;
          break;
        default:
          if (!Number()) return false;
      }
      if (!scalar) continue;  // the first value of the container comes next
      // After a value: the next member or element, or the ends of the containers it closes.
      for (;;) {
        if (open.empty()) return true;
        SkipSpace();
        if (!More()) return false;
        const char kind = open.back();
        if (*p_ == ',') {
          ++p_;
          SkipSpace();
          if (kind == '{' && !Key()) return false;
          break;
        }
        if (*p_ != (kind == '{' ? '}' : ']')) return false;
        ++p_;
        open.pop_back();
      }
    }
  }

  // A member's name and its colon, leaving the value next.
  bool Key() {
    if (!More() || *p_ != '"' || !String()) return false;
    SkipSpace();
    if (!More() || *p_ != ':') return false;
    ++p_;
    SkipSpace();
    return true;
  }

  bool Hex4(uint32_t& out) {
    if (end_ - p_ < 4) return false;
    out = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = *p_++;
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= static_cast<uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= static_cast<uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= static_cast<uint32_t>(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // One UTF-8 sequence of two to four bytes, as the parser reads them.
  bool Utf8() {
    const size_t length = Utf8SequenceAt(std::string_view(p_, static_cast<size_t>(end_ - p_)), 0);
    if (length < 2) return false;
    p_ += length;
    return true;
  }

  bool String() {
    ++p_;  // the opening quote
    for (;;) {
      if (!More()) return false;
      const uint8_t b = Byte();
      if (b == '"') {
        ++p_;
        return true;
      }
      if (b < 0x20) return false;
      if (b >= 0x80) {
        if (!Utf8()) return false;
        continue;
      }
      ++p_;
      if (b != '\\') continue;
      if (!More()) return false;
      const char e = *p_++;
      switch (e) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't':
          break;
        case 'u': {
          uint32_t unit = 0;
          if (!Hex4(unit)) return false;
          if (unit >= 0xDC00 && unit <= 0xDFFF) return false;  // a low surrogate alone
          if (unit >= 0xD800 && unit <= 0xDBFF) {
            // A high surrogate must be followed by a low one.
            uint32_t second = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF) return false;
          }
          break;
        }
        default:
          return false;
      }
    }
  }

  bool Digits() {
    if (!More() || *p_ < '0' || *p_ > '9') return false;
    while (More() && *p_ >= '0' && *p_ <= '9') ++p_;
    return true;
  }

  bool Number() {
    const char* start = p_;
    if (More() && *p_ == '-') ++p_;
    if (!More()) return false;
    if (*p_ == '0') {
      ++p_;
    } else if (!Digits()) {
      return false;
    }
    // Up to 18 digits always fit a 64-bit integer; anything else is read as a double, which
    // the parser refuses when it overflows.
    bool asDouble = p_ - start > 18;
    if (More() && *p_ == '.') {
      ++p_;
      if (!Digits()) return false;
      asDouble = true;
    }
    if (More() && (*p_ == 'e' || *p_ == 'E')) {
      ++p_;
      if (More() && (*p_ == '+' || *p_ == '-')) ++p_;
      if (!Digits()) return false;
      asDouble = true;
    }
    return !asDouble || std::isfinite(std::strtod(std::string(start, p_).c_str(), nullptr));
  }

  const char* p_;
  const char* end_;
};

}  // namespace

bool JsonSyntaxOk(std::string_view text) { return Checker(text).Document(); }

}  // namespace platform
