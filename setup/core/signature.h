// Signed manifests: the installation tools load a library that came with a
// component (to register it) only when a manifest of SHA-256 sums signed with
// the suite's Ed25519 key vouches for its exact bytes. The public key is the
// win.ini setting [tarvo] "SigningKey" (the Base64 text of the key as
// "openssl pkey -pubout" prints it between its PEM lines), with the suite's
// release key as the default.
#pragma once

#include <set>
#include <string>
#include <utility>

extern const char kDefaultSigningKey[];

// The public key in force.
std::string SigningKey();

// What a signed manifest says: the product, component and version its cabinet
// belongs to (the lines "# product: ", "# component: " and "# version: ", which
// sha256sum -c passes over as comments), and every "<hex sum>  <name>" line as
// (lower-case name, lower-case sum).
struct Manifest {
  std::string product, component, version;
  std::set<std::pair<std::string, std::string>> files;
};

// Verifies signature (raw 64 bytes) over manifest with the key (Base64 of the
// SubjectPublicKeyInfo); on success reads the manifest into out.
bool VerifyManifest(const std::string& manifest, const std::string& signature, const std::string& key, Manifest* out);

// The SHA-256 sum of a file as lower-case hex, or "" when it cannot be read.
std::string FileSha256(const char* path);
