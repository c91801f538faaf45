#pragma once

#include <string>
#include <string_view>

namespace platform {

/// MD5 digest of `data` as 32 lowercase hex digits. For checksums and request signatures that
/// a server defines this way; never for anything that must resist an attacker.
std::string Md5Hex(std::string_view data);

}  // namespace platform
