/*
 * Percent-encodes values byte by byte, so a multi-byte UTF-8 character becomes several escapes,
 * and joins them into a query string without a leading '?'.
 */
#include "platform/net/url_escape.h"

namespace platform {

std::string UrlEscape(std::string_view value) {
  static constexpr char HEX_DIGITS[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size());
  for (const char ch : value) {
    // Unsigned, because a negative char would shift to a negative index into HEX_DIGITS; 0xE9
    // splits into 14 and 9, giving %E9.
    const auto byte = static_cast<unsigned char>(ch);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      out += ch;
    } else {
      out += '%';
      out += HEX_DIGITS[byte >> 4];
      out += HEX_DIGITS[byte & 0x0f];
    }
  }
  return out;
}

std::string QueryString(const std::vector<std::pair<std::string, std::string>>& parameters) {
  std::string query;
  for (const auto& [name, value] : parameters) {
    if (!query.empty()) query += '&';
    query += name;
    query += '=';
    query += UrlEscape(value);
  }
  return query;
}

}  // namespace platform
