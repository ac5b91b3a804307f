// Vorpel, the typing tutor. The screens run on the form toolkit; until the
// toolkit has a window back end the program can only say so.
#include <cstdio>
#include <string>

#include "common/file_helpers.h"
#include "platform/module.h"
#include "program_state.h"

int main() {
  char path[MAX_PATH] = {};
  CSmartString folder;
  if (GetModuleFileNameA(nullptr, path, sizeof path) > 0 && GetFolderFromPath(path, folder))
    vorpel::App().AppFolder = std::string(folder).substr(0, folder.GetLength() - 1);
  std::fprintf(stderr,
               "Vorpel's screens are built and tested headless (%s), but there is no display back end yet: "
               "nothing can be shown.\n",
               vorpel::App().AppFolder.c_str());
  return 2;
}
