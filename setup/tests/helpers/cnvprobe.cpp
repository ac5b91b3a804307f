// Binds the conversion API as a program of the suite does: loads the library
// by its path (argv[1]) and asks it to bind its engines, which loads vok from
// where the installation ini pair names it. Exits 0 whatever the binding gave.
#include <dlfcn.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  void* api = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!api) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 3;
  }
  using Call = int (*)();
  if (auto init = reinterpret_cast<Call>(dlsym(api, "QEXCnvApiInit"))) std::printf("init %d\n", init());
  if (auto uninit = reinterpret_cast<Call>(dlsym(api, "QEXUnInit"))) uninit();
  return 0;
}
