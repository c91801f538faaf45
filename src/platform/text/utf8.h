#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// `text` decoded; U+FFFD for each byte that starts no valid UTF-8 sequence.
std::u32string DecodeUtf8(std::string_view text);
/// The characters (code points) of UTF-8 `text`: what a width in characters counts.
size_t CodePoints(std::string_view text);

}  // namespace platform
