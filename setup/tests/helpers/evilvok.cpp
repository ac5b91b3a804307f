// A library an attacker would have the suite load in place of vok: loading it
// is enough to leave its mark, "attacker-loaded.txt" in the machine root.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

__attribute__((constructor)) void Mark() {
  const char* root = std::getenv("TARVO_ROOT");
  if (!root) return;
  if (FILE* f = std::fopen((std::string(root) + "/attacker-loaded.txt").c_str(), "a")) {
    std::fputs("loaded\n", f);
    std::fclose(f);
  }
}

}  // namespace
