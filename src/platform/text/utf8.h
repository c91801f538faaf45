#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

/// Whether `c` continues a UTF-8 sequence rather than starting a character.
inline bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

/// `text` decoded; U+FFFD for each byte that starts no valid UTF-8 sequence.
std::u32string DecodeUtf8(std::string_view text);
/// The characters (code points) of UTF-8 `text`: what a width in characters counts.
size_t CodePoints(std::string_view text);

}  // namespace platform
