#include "platform/util/md5.h"

#include <cstdlib>

#include <openssl/evp.h>

namespace platform {

std::string Md5Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // MD5 is in OpenSSL's default provider; failing here means a broken OpenSSL install.
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_md5(), nullptr) != 1) {
    std::abort();
  }
  static constexpr char HEX_DIGITS[] = "0123456789abcdef";
  std::string hex(length * 2, '0');
  for (unsigned int i = 0; i < length; ++i) {
    hex[2 * i] = HEX_DIGITS[digest[i] >> 4];
    hex[2 * i + 1] = HEX_DIGITS[digest[i] & 0x0f];
  }
  return hex;
}

}  // namespace platform
