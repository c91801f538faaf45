#pragma once

#include <filesystem>
#include <string>

namespace account {

/// A certificate and its key as PEM files.
struct CertificateFiles {
  std::filesystem::path cert;
  std::filesystem::path key;
};

/// The loopback certificate in `dir` (platform-cert.pem, platform-key.pem): a self-signed
/// P-256 certificate for 127.0.0.1 that is its own CA, so a client trusts exactly it by taking
/// the certificate file as its CA file. Made on first use and kept; made again when the files
/// are missing, damaged, do not belong together or expire within a day. The key file is
/// readable by its owner only. False with `error` set when the files cannot be written.
bool EnsureLoopbackCertificate(const std::filesystem::path& dir, CertificateFiles& files,
                               std::string* error);

}  // namespace account
