// The language manager's list of its vendor libraries, "vok.ini" in the
// manager's own folder: section [VOK], keys V0, V1, ... up to the first whose
// value is empty, each the base name of a library in that folder (".DLL"
// appended). One reading for the manager that loads the libraries and for
// whoever asks which file is at fault when a language does not load.
#pragma once

#include <string>
#include <vector>

struct VendorListEntry {
  int index = 0;     // N of the key "V<N>"
  std::string name;  // the key's value
  // folder + name + ".DLL"; empty when the name reaches outside the folder
  // (vendors are loaded from the manager's folder only).
  std::string path;
};

// The list's file in the manager's folder (which ends with its separator).
std::string VendorListFile(const std::string& folder);

// The entries to load, in key order. folder ends with its separator. The OM
// filter skips V0 unread; the OnlyQel filter reads every key but passes over
// all but V0 and V3.
std::vector<VendorListEntry> ReadVendorList(const std::string& folder, bool omFilter, bool onlyQelFilter);

// The exports a vendor library must have, in the order they are looked up: a
// library without one of them is passed over.
constexpr const char* kVendorRequiredExports[] = {"CreateScript", "DestroyScript", "CreateLanguage",
                                                  "DestroyLanguage"};

// The key of the library English is asked of: the manager starts only when
// it is the last library loaded.
constexpr int kEnglishVendorKey = 3;

// Whether the manager starts with the libraries of these keys loaded, in
// load order: some loaded, the last of them that of kEnglishVendorKey.
bool VendorsStart(const std::vector<int>& loadedKeys);
