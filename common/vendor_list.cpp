/*
 * Reads the vendors of a folder from the numbered keys V0, V1 and so on in its vok.ini, applying
 * two filters, and tells from the loaded keys whether the list is complete enough to start.
 */
#include "common/vendor_list.h"

#include <cstdio>
#include <cstring>

#include "platform/profile.h"

std::string VendorListFile(const std::string& folder) { return folder + "vok.ini"; }

std::vector<VendorListEntry> ReadVendorList(const std::string& folder, bool omFilter, bool onlyQelFilter) {
  const std::string list = VendorListFile(folder);
  std::vector<VendorListEntry> entries;
  for (int n = 0;; ++n) {
    if (n == 0 && omFilter) continue;
    char key[16];
    std::snprintf(key, sizeof key, "V%d", n);
    char value[256] = {};
    GetPrivateProfileStringA("VOK", key, "", value, sizeof value, list.c_str());
    // The first missing or empty key ends the list, so entries after a gap are not read.
    if (!value[0]) break;
    if (onlyQelFilter && n != 0 && n != kEnglishVendorKey) continue;
    VendorListEntry entry;
    entry.index = n;
    entry.name = value;
    // A name with a slash, backslash or ".." keeps its entry but gets no path, so a path always
    // stays inside the folder.
    if (!std::strchr(value, '/') && !std::strchr(value, '\\') && !std::strstr(value, ".."))
      entry.path = folder + value + ".DLL";
    entries.push_back(std::move(entry));
  }
  return entries;
}

bool VendorsStart(const std::vector<int>& loadedKeys) {
  return !loadedKeys.empty() && loadedKeys.back() == kEnglishVendorKey;
}
