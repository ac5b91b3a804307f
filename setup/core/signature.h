// Signed manifests: the installation tools load a library that came with a
// component (to register it) only when a manifest of SHA-256 sums signed with
// the suite's Ed25519 key vouches for its exact bytes. The public key is the
// win.ini setting [tarvo] "SigningKey" (the Base64 text of the key as
// "openssl pkey -pubout" prints it between its PEM lines), with the suite's
// release key as the default.
//
// The files that decide where things go, what is deleted and which version is
// recorded (a product's and a component's information files) are signed the
// same way: beside each, on the server, a manifest of the same form naming it
// with its sum (its name followed by ".SHA256") and that manifest's signature
// (its name followed by ".SIG"). No byte of such a file leaves the folder it
// is fetched into before its manifest verifies.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>

// How much the tools take from a server before it is checked: an information
// file or a manifest, a signature, and all the files of one cabinet as
// extraction writes them.
constexpr unsigned kMaxInformationBytes = 4u << 20;
constexpr unsigned kSignatureBytes = 64;
constexpr std::uint64_t kMaxCabinetBytes = std::uint64_t{256} << 20;

// The names of the manifest and signature beside an information file.
std::string InformationManifestName(const char* name);
std::string InformationSignatureName(const char* name);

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

// Reads a file whole when it holds at most limit bytes; false otherwise.
bool ReadSmallFile(const char* path, unsigned limit, std::string* bytes);

// Checks an information file fetched as name: its manifest (at manifestPath,
// signed at signaturePath) verifies with key, is for this product, component
// (empty for a product's own files) and version, and names the file with the
// sum of its exact bytes. On failure, why says what failed. A null version
// takes the version the manifest is signed for, given in *signedVersion; so
// the file's own text is read only once it is known to be what was signed.
bool VerifyInformation(const char* file, const char* name, const char* manifestPath, const char* signaturePath,
                       const std::string& key, const char* product, const char* component, const char* version,
                       std::string* why, std::string* signedVersion = nullptr);
