// Signed manifests of information files, made in-process with OpenSSL: the
// manifest text that names one file for a product, component and version (as
// sha256sum and printf make it in the administrators' recipe) and its Ed25519
// signature, with a key read from a PEM file or made afresh.
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/sha.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>
#include <string>

namespace setuptest {

inline std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  std::string hex;
  char two[3];
  for (unsigned char b : digest) {
    std::snprintf(two, sizeof two, "%02x", b);
    hex += two;
  }
  return hex;
}

// The manifest of one file: the three lines of what it is for (no component
// line for a product's own files) and the file's sum line.
inline std::string InfoManifest(const std::string& product, const std::string& component, const std::string& version,
                                const std::string& name, const std::string& bytes) {
  std::string text = "# product: " + product + "\n";
  if (!component.empty()) text += "# component: " + component + "\n";
  text += "# version: " + version + "\n" + Sha256Hex(bytes) + "  " + name + "\n";
  return text;
}

class InfoSigner {
 public:
  // The key of a PEM file, as openssl genpkey writes it.
  static InfoSigner FromPem(const std::string& path) {
    InfoSigner s;
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
      s.key_.reset(PEM_read_PrivateKey(f, nullptr, nullptr, nullptr), &EVP_PKEY_free);
      std::fclose(f);
    }
    return s;
  }
  static InfoSigner Generate() {
    InfoSigner s;
    EVP_PKEY* key = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    if (ctx && EVP_PKEY_keygen_init(ctx.get()) == 1 && EVP_PKEY_keygen(ctx.get(), &key) == 1) s.key_.reset(key, &EVP_PKEY_free);
    return s;
  }
  // The private key written as a PEM file, as openssl genpkey writes it.
  bool WritePem(const std::string& path) const {
    std::FILE* f = key_ ? std::fopen(path.c_str(), "w") : nullptr;
    if (!f) return false;
    bool written = PEM_write_PrivateKey(f, key_.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    return std::fclose(f) == 0 && written;
  }
  // The public key as the setting holds it: the Base64 of its
  // SubjectPublicKeyInfo.
  std::string PublicKey() const {
    unsigned char* der = nullptr;
    int n = i2d_PUBKEY(key_.get(), &der);
    if (n <= 0) return std::string();
    std::string b64(static_cast<size_t>(4 * ((n + 2) / 3)) + 1, '\0');
    int m = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(b64.data()), der, n);
    OPENSSL_free(der);
    b64.resize(static_cast<size_t>(m));
    return b64;
  }
  std::string Sign(const std::string& message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char sig[64];
    size_t length = sizeof sig;
    if (!key_ || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key_.get()) != 1 ||
        EVP_DigestSign(ctx.get(), sig, &length, reinterpret_cast<const unsigned char*>(message.data()),
                       message.size()) != 1)
      return std::string();
    return std::string(reinterpret_cast<const char*>(sig), length);
  }

 private:
  std::shared_ptr<EVP_PKEY> key_{nullptr, &EVP_PKEY_free};
};

}  // namespace setuptest
