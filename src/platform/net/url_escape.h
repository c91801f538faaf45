#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

/// `value` percent-encoded as one URL query component (every byte but the unreserved ASCII
/// letters, digits and "-._~" becomes %XX with upper-case digits; a space is %20, "&" is %26),
/// as libcurl's curl_easy_escape writes it.
std::string UrlEscape(std::string_view value);

/// "name=value&name=value..." in the given order, each value through UrlEscape. Names are
/// written as they are: they are the caller's own plain ASCII.
std::string QueryString(const std::vector<std::pair<std::string, std::string>>& parameters);

}  // namespace platform
