#pragma once

#include <cstddef>
#include <string>

namespace platform {

/// `size` bytes at `data` as lowercase hex digits, two a byte.
inline std::string Hex(const unsigned char* data, size_t size) {
  static constexpr char DIGITS[] = "0123456789abcdef";
  std::string out(size * 2, '0');
  for (size_t i = 0; i < size; ++i) {
    out[2 * i] = DIGITS[data[i] >> 4];
    out[2 * i + 1] = DIGITS[data[i] & 0x0f];
  }
  return out;
}

}  // namespace platform
