/*
 * Checks files against signed lists of SHA-256 sums. A manifest's Ed25519 signature is verified
 * over its raw text first, and its lines are parsed after that, so unsigned text never reaches the
 * caller's Manifest. A file is then hashed from disk and accepted when the pair of its lower-case
 * name and sum stands in the parsed set. VerifyInformation runs the whole chain, from the two
 * small reads to the final lookup; the functions keep no state between calls.
 */
#include "signature.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/data_file.h"
#include "platform/files.h"
#include "platform/handles.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "product.h"

// The suite's release key.
const char kDefaultSigningKey[] = "MCowBQYDK2VwAyEA/BDJ5zgFb5xEKMf0ya3jF8zgz2zW6fsZ29a1est4RKU=";

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
  // 127 would be where char is signed.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool IsHexSum(const std::string& s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string SigningKey() {
  char key[512] = {};
  // The built-in key answers when the setting is absent; a configured value is cut to 511
  // characters to fit the buffer.
  GetProfileStringA("tarvo", "SigningKey", kDefaultSigningKey, key, sizeof key);
  return key;
}

bool VerifyManifest(const std::string& manifest, const std::string& signature, const std::string& key, Manifest* out) {
  // Base64 yields three bytes for four characters, so a buffer as long as the text always has
  // room.
  std::vector<unsigned char> der(key.size());
  int n = EVP_DecodeBlock(der.data(), reinterpret_cast<const unsigned char*>(key.data()), static_cast<int>(key.size()));
  if (n <= 0) return false;
  // Base64 padding decodes to trailing zero bytes: trim them by the padding count.
  size_t pad = 0;
  for (size_t i = key.size(); i > 0 && key[i - 1] == '='; --i) ++pad;
  const unsigned char* p = der.data();
  // A 60-character key with one '=' decodes to 45 bytes, and 44 of them are passed on. d2i_PUBKEY
  // advances the pointer it is given, hence p beside der.
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(d2i_PUBKEY(nullptr, &p, n - static_cast<long>(pad)),
                                                           &EVP_PKEY_free);
  if (!pkey || EVP_PKEY_id(pkey.get()) != EVP_PKEY_ED25519) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  // The digest argument stays null because Ed25519 does its own hashing; the message must then be
  // verified in one call, not in pieces.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, pkey.get()) != 1) return false;
  if (EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(manifest.data()), manifest.size()) != 1)
    return false;
  std::istringstream lines(manifest);
  for (std::string line; std::getline(lines, line);) {
    // Only the parsed copy loses its carriage return; the signature covers the line ends as they
    // were sent.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] == '#') {
      static const std::pair<const char*, std::string Manifest::*> fields[] = {
          {"product:", &Manifest::product}, {"component:", &Manifest::component}, {"version:", &Manifest::version}};
      size_t start = line.find_first_not_of(" \t", 1);
      for (const auto& [name, field] : fields) {
        size_t n = std::strlen(name);
        // The field names are lower case, so the header matches in any case. For "# version: 1.2",
        // start is 2, the value begins at 11 and ends at 13, giving "1.2". A repeated header
        // overwrites the earlier value.
        if (start == std::string::npos || Lower(line.substr(start, n)) != name) continue;
        size_t value = line.find_first_not_of(" \t", start + n);
        size_t end = line.find_last_not_of(" \t");
        out->*field = value == std::string::npos ? std::string() : line.substr(value, end + 1 - value);
      }
      continue;
    }
    size_t space = line.find(' ');
    if (space == std::string::npos) continue;
    std::string sum = line.substr(0, space);
    // Skips both separators sha256sum writes: two spaces, or a space and the '*' of binary mode.
    size_t name = line.find_first_not_of(" *", space);
    // A malformed line is passed over and does not fail the manifest; a file it meant to list is
    // simply not found later.
    if (!IsHexSum(sum) || name == std::string::npos) continue;
    out->files.insert({Lower(line.substr(name)), Lower(sum)});
  }
  return true;
}

std::string FileSha256(const char* path) {
  // Opened as every file the tools read: a FIFO or a device in place of a
  // cabinet or an installed file is refused, never waited on.
  HANDLE f = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return std::string();
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr);
  unsigned char buf[1 << 15];
  DWORD n = 0;
  bool failed = false;
  for (;;) {
    // A failed read is kept apart from the end of the file, which is a successful read of zero
    // bytes; otherwise the sum of a partly read file would be returned as whole.
    if (!ReadFile(f, buf, sizeof buf, &n, nullptr)) {
      failed = true;
      break;
    }
    if (n == 0) break;
    EVP_DigestUpdate(ctx.get(), buf, n);
  }
  CloseHandle(f);
  if (failed) return std::string();
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned len = 0;
  EVP_DigestFinal_ex(ctx.get(), digest, &len);
  std::string hex;
  // Two hex digits and the terminator; the 32 digest bytes become the 64 characters that IsHexSum
  // demands of a manifest's sums.
  char two[3];
  for (unsigned i = 0; i < len; ++i) {
    std::snprintf(two, sizeof two, "%02x", digest[i]);
    hex += two;
  }
  return hex;
}

std::string InformationManifestName(const char* name) { return std::string(name ? name : "") + ".SHA256"; }
std::string InformationSignatureName(const char* name) { return std::string(name ? name : "") + ".SIG"; }

bool ReadSmallFile(const char* path, unsigned limit, std::string* bytes) {
  // The data-file reader: a regular file only, never more than the limit and
  // one byte read, whatever the file says of its size.
  const platform::DataFault fault = platform::ReadDataFileCapped(path ? path : "", limit, bytes);
  // An empty file counts as read, leaving any judgement of its content to the caller.
  if (fault == platform::DataFault::None || fault == platform::DataFault::Empty) return true;
  bytes->clear();
  return false;
}

bool VerifyInformation(const char* file, const char* name, const char* manifestPath, const char* signaturePath,
                       const std::string& key, const char* product, const char* component, const char* version,
                       std::string* why, std::string* signedVersion) {
  auto fail = [&](const char* text) {
    if (why) *why = text;
    return false;
  };
  std::string manifestText, signature;
  if (!ReadSmallFile(manifestPath, kMaxInformationBytes, &manifestText) ||
      !ReadSmallFile(signaturePath, kSignatureBytes, &signature))
    return fail("has no signed manifest");
  Manifest manifest;
  // The text verified is the copy already in memory, so a later change to the manifest on disk has
  // no effect here.
  if (!VerifyManifest(manifestText, signature, key, &manifest)) return fail("has a manifest that does not verify");
  if (Lower(manifest.product) != Lower(product ? product : "") ||
      Lower(manifest.component) != Lower(component ? component : "") ||
      (version && CompareVersions(manifest.version.c_str(), version) != 0) ||
      (!version && CompareVersions(manifest.version.c_str(), manifest.version.c_str()) != 0))
    return fail("is signed for another product, component or version");
  std::string sum = FileSha256(file);
  // Name and sum must match as one pair: the right bytes listed under another name are refused.
  // The lookup uses name, not the path in file, so the fetched copy may be stored under a
  // different name.
  if (sum.empty() || !manifest.files.count({Lower(name ? name : ""), sum}))
    return fail("is not what its signed manifest names");
  // Written last, so a caller never receives a version from a check that failed.
  if (signedVersion) *signedVersion = manifest.version;
  return true;
}
