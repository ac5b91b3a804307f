// The tutor's registry reading routines: its menu setting lives under
// HKEY_LOCAL_MACHINE\SOFTWARE\ZTOPW1.0\Menu; Vorpel only reads it.
#pragma once

#include <cstdint>
#include <string>

#include "platform/registry.h"

namespace vorpel {

// Joins the non-empty parts with "\" and folds doubled backslashes and "/"
// into single backslashes.
std::string BuildKeyPath(const std::string& first, const std::string& second, const std::string& third);

// Reads one value of an open key as text (see the .cpp for the forms by type).
// 0 on success, the registry's error code, or -1 for a type it cannot show.
int32_t QueryRegistryValue(HKEY key, const std::string& valueName, std::string& value, DWORD& type);

// The value as text, or defaultValue when the key or value is missing, is
// blank, or any step fails.
std::string ReadRegistryValue(HKEY hive, const std::string& root, const std::string& key, const std::string& subkey,
                              const std::string& valueName, const std::string& defaultValue, bool writeAccess);

}  // namespace vorpel
