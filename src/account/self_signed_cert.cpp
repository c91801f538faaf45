/*
 * Keeps one certificate and key pair on disk and replaces it when it no longer serves.
 * EnsureLoopbackCertificate first has StillGood read and test the stored pair, and a good pair
 * ends the call there. Otherwise it builds a new key and certificate in memory, turns both into
 * PEM with ToPem and hands them to WriteFile, the key before the certificate. Nothing is
 * remembered between calls, so the two files are the whole state.
 */
#include "account/self_signed_cert.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace account {

namespace {

namespace fs = std::filesystem;

constexpr long VALID_DAYS = 3650;
constexpr const char* HOST = "127.0.0.1";

// unique_ptr skips its deleter for a null pointer, so fclose is not reached when fopen failed.
struct Free {
  void operator()(X509* x) const { X509_free(x); }
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
  void operator()(BIO* b) const { BIO_free(b); }
  void operator()(FILE* f) const { std::fclose(f); }
};
template <class T>
using Owned = std::unique_ptr<T, Free>;

Owned<X509> ReadCert(const fs::path& file) {
  Owned<FILE> f(std::fopen(file.c_str(), "rb"));
  return Owned<X509>(f ? PEM_read_X509(f.get(), nullptr, nullptr, nullptr) : nullptr);
}

Owned<EVP_PKEY> ReadKey(const fs::path& file) {
  Owned<FILE> f(std::fopen(file.c_str(), "rb"));
  return Owned<EVP_PKEY>(f ? PEM_read_PrivateKey(f.get(), nullptr, nullptr, nullptr) : nullptr);
}

// Usable for a while yet, for this host, with this key.
bool StillGood(const fs::path& certFile, const fs::path& keyFile) {
  Owned<X509> cert = ReadCert(certFile);
  Owned<EVP_PKEY> key = ReadKey(keyFile);
  // The key check also catches a pair of which only the key was replaced, for instance when a run
  // stopped between the two writes; both are then made anew.
  if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
  const time_t tomorrow = std::time(nullptr) + 24 * 3600;
  // X509_cmp_time gives 0 for a time it cannot read, so <= 0 turns down a damaged date as well as
  // an early one.
  if (X509_cmp_time(X509_get0_notAfter(cert.get()), const_cast<time_t*>(&tomorrow)) <= 0)
    return false;
  return X509_check_ip_asc(cert.get(), HOST, 0) == 1;
}

// Writes `pem` to `file` through a temporary file renamed over it, with `mode` from the start.
bool WriteFile(const fs::path& file, const std::string& pem, mode_t mode) {
  const fs::path tmp = file.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return false;
  ::fchmod(fd, mode);  // the umask may have taken bits away; never adds any
  bool ok = ::write(fd, pem.data(), pem.size()) == static_cast<ssize_t>(pem.size());
  // fsync comes before the rename, so the final name does not point at data still on its way to
  // disk. `ok` stands last so that fsync and close run even after a failed write.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  std::error_code ec;
  if (ok) fs::rename(tmp, file, ec);
  if (!ok || ec) fs::remove(tmp, ec);
  return ok && !ec;
}

template <class WriteFn>
std::string ToPem(WriteFn write) {
  Owned<BIO> bio(BIO_new(BIO_s_mem()));
  if (!bio || write(bio.get()) != 1) return {};
  char* data = nullptr;
  // The pointer leads into the BIO's own buffer, so the bytes are copied out before `bio` is freed
  // on return.
  const long size = BIO_get_mem_data(bio.get(), &data);
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

}  // namespace

bool EnsureLoopbackCertificate(const fs::path& dir, CertificateFiles& files, std::string* error) {
  files.cert = dir / "platform-cert.pem";
  files.key = dir / "platform-key.pem";
  if (StillGood(files.cert, files.key)) return true;
  auto fail = [&](const std::string& what) {
    if (error) *error = what;
    return false;
  };
  std::error_code ec;
  fs::create_directories(dir, ec);

  Owned<EVP_PKEY> key(EVP_EC_gen("P-256"));
  Owned<X509> cert(X509_new());
  if (!key || !cert) return fail("cannot make a key");
  X509* c = cert.get();
  // The field counts from zero: 2 means X.509 version 3, which extensions require.
  X509_set_version(c, 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  serial[0] &= 0x7f;  // a positive serial number
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(c));
  BN_free(bn);
  X509_gmtime_adj(X509_getm_notBefore(c), -3600);
  X509_gmtime_adj(X509_getm_notAfter(c), VALID_DAYS * 24 * 3600);
  X509_set_pubkey(c, key.get());
  X509_NAME* name = X509_get_subject_name(c);
  X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("Floorbound platform"), -1, -1,
                             0);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(HOST),
                             -1, -1, 0);
  // Issuer equals subject in a self-signed certificate. The name is copied, so both of its entries
  // must be in place by now.
  X509_set_issuer_name(c, name);
  X509V3_CTX context;
  // The certificate stands as its own issuer. "hash" below is computed from its public key, so
  // X509_set_pubkey has to come earlier.
  X509V3_set_ctx(&context, c, c, nullptr, nullptr, 0);
  const std::pair<int, const char*> extensions[] = {
      {NID_subject_alt_name, "IP:127.0.0.1"},
      {NID_basic_constraints, "critical,CA:TRUE,pathlen:0"},
      {NID_key_usage, "critical,digitalSignature,keyCertSign"},
      {NID_ext_key_usage, "serverAuth"},
      {NID_subject_key_identifier, "hash"},
  };
  for (const auto& [nid, value] : extensions) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) return fail("cannot make the certificate's extensions");
    X509_add_ext(c, extension, -1);
    X509_EXTENSION_free(extension);
  }
  // The signature covers the fields set above; a change after this line would make it invalid.
  if (X509_sign(c, key.get(), EVP_sha256()) <= 0) return fail("cannot sign the certificate");

  // With no cipher given the key is written unencrypted, so the file's mode is what guards it.
  const std::string keyPem = ToPem([&](BIO* b) {
    return PEM_write_bio_PrivateKey(b, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  const std::string certPem = ToPem([&](BIO* b) { return PEM_write_bio_X509(b, c); });
  if (keyPem.empty() || certPem.empty()) return fail("cannot write the certificate as PEM");
  // The key first: a certificate never lies beside a key it does not belong to for long.
  if (!WriteFile(files.key, keyPem, 0600) || !WriteFile(files.cert, certPem, 0644))
    return fail("cannot write the certificate into " + dir.string());
  return true;
}

}  // namespace account
