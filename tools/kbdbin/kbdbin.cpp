// kbdbin: compiles a readable keyboard layout table into the ".bin" layout file
// of the keyboards: fixed 10-byte entries, 54 per plane, two planes (1080 bytes)
// or three (1620 bytes, the third for Ctrl+Space).
//
// Source format, one key per line:
//   planes 2|3                      (first non-comment line)
//   <scan code, hex> <field> <field> [<field>]
// A field is "-" (no output), a quoted ASCII text ("q", "\"" for a quote, "\\"
// for a backslash), or hex bytes joined by dots (CA.E8.C2). At most 9 bytes.
// A '#' outside a quoted text starts a comment. Each scan code may appear once.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "table_source.h"

namespace {

constexpr int kEntries = 54;
constexpr int kEntrySize = 10;

using tablesource::ParseField;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: kbdbin <layout source> <layout file>\n";
    return 2;
  }
  tablesource::RowReader in(argv[1]);
  if (!in.Opened()) {
    std::cerr << "kbdbin: cannot read " << argv[1] << "\n";
    return 1;
  }
  int planes = 0;
  std::vector<char> table;
  std::vector<bool> seen(kEntries, false);
  std::vector<std::string> f;
  while (in.Next(&f)) {
    if (planes == 0) {
      if (f.size() != 2 || f[0] != "planes" || (f[1] != "2" && f[1] != "3")) return in.Fail("expected: planes 2|3");
      planes = std::atoi(f[1].c_str());
      table.assign(static_cast<size_t>(planes * kEntries * kEntrySize), '\0');
      continue;
    }
    if (f.size() < 2 || f.size() > static_cast<size_t>(planes) + 1) return in.Fail("wrong number of fields");
    char* end = nullptr;
    long scan = std::strtol(f[0].c_str(), &end, 16);
    if (*end || scan < 0 || scan >= kEntries) return in.Fail("bad scan code " + f[0]);
    if (seen[static_cast<size_t>(scan)]) return in.Fail("scan code given twice: " + f[0]);
    seen[static_cast<size_t>(scan)] = true;
    for (size_t p = 1; p < f.size(); ++p) {
      std::string bytes;
      if (!ParseField(f[p], &bytes)) return in.Fail("bad field " + f[p]);
      if (bytes.size() > kEntrySize - 1) return in.Fail("more than 9 bytes: " + f[p]);
      size_t at = ((p - 1) * kEntries + static_cast<size_t>(scan)) * kEntrySize;
      std::copy(bytes.begin(), bytes.end(), table.begin() + static_cast<long>(at));
    }
  }
  if (planes == 0) return in.Fail("no planes line");
  std::ofstream out(argv[2], std::ios::binary);
  out.write(table.data(), static_cast<std::streamsize>(table.size()));
  if (!out) {
    std::cerr << "kbdbin: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
