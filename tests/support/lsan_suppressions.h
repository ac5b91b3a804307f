// Leak-checker suppressions for test programs that paint or open windows:
// fontconfig keeps its fonts behind offset-encoded pointers, and the X and
// D-Bus client libraries keep process-lifetime caches; none are leaks of ours.
// lsan.supp holds the same list for programs run by scripts.
// Include in one source of the test program and link it with
// -Wl,--export-dynamic-symbol=__lsan_default_suppressions.
#pragma once

extern "C" __attribute__((visibility("default"), used)) inline const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libX11.so\n";
}
