// A library whose registration leaves a mark: DllRegisterServer appends a line
// to "registered.txt" in the machine root.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/api.h"

extern "C" VORPEL_EXPORT long DllRegisterServer() {
  const char* root = std::getenv("TARVO_ROOT");
  if (!root) return 1;
  std::string path = std::string(root) + "/registered.txt";
  if (FILE* f = std::fopen(path.c_str(), "a")) {
    std::fputs("registered\n", f);
    std::fclose(f);
  }
  return 0;
}
