// A syllable codec that misreports, for tarvo's tests: on 0x90 it draws nothing
// and claims 300 source bytes; on 0x91 it draws "ab" and claims 500 codes.
#include <cstring>

#include "platform/api.h"

extern "C" VORPEL_EXPORT int GetSyllableDisplayCode(const char* source, char* output, int* consumed,
                                                    int* outputLength, int) {
  *consumed = 1;
  *outputLength = 0;
  if (source[0] == '\x90') {
    *consumed = 300;
  } else if (source[0] == '\x91') {
    std::strcpy(output, "ab");
    *outputLength = 500;
  }
  return 1;
}
