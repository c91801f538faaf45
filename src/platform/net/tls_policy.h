#pragma once

namespace platform {

/// The TLS both ends of the account platform's connections speak: 1.3, or 1.2 with forward
/// secrecy and authenticated encryption only (no CBC suites, no RSA key exchange). TLS 1.3's
/// own suites are all of that kind.
inline constexpr const char* TLS12_CIPHERS =
    "ECDHE-ECDSA-AES128-GCM-SHA256:ECDHE-RSA-AES128-GCM-SHA256:"
    "ECDHE-ECDSA-AES256-GCM-SHA384:ECDHE-RSA-AES256-GCM-SHA384:"
    "ECDHE-ECDSA-CHACHA20-POLY1305:ECDHE-RSA-CHACHA20-POLY1305";

}  // namespace platform
