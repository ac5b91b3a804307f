// Maps a file into memory, as a program that has loaded a library does, then
// writes "<file>.held" and keeps the mapping for the given milliseconds.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  int fd = open(argv[1], O_RDONLY);
  struct stat st;
  if (fd < 0 || fstat(fd, &st) != 0 || st.st_size == 0) return 3;
  void* map = mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return 4;
  std::string ready = std::string(argv[1]) + ".held" + (argc > 3 ? argv[3] : "");
  if (FILE* f = std::fopen(ready.c_str(), "w")) std::fclose(f);
  usleep(static_cast<useconds_t>(std::atoi(argv[2])) * 1000);
  munmap(map, static_cast<size_t>(st.st_size));
  close(fd);
  return 0;
}
