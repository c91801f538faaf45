/*
 * Percent-encodes values through libcurl and joins name and value pairs into a query string,
 * throwing std::bad_alloc when a value cannot be escaped.
 */
#include "platform/net/url_escape.h"

#include <climits>
#include <new>

#include <curl/curl.h>

namespace platform {

std::string UrlEscape(std::string_view value) {
  if (value.empty()) return {};
  // curl takes the length as an int and reads 0 as "call strlen", hence the early return above.
  if (value.size() > static_cast<size_t>(INT_MAX)) throw std::bad_alloc();
  // Since curl 7.82 the escaping needs no transfer handle.
  char* escaped = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
  if (!escaped) throw std::bad_alloc();
  std::string out(escaped);
  curl_free(escaped);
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
