#include "converters.h"

namespace {

template <class T>
void EmptyOutput(T* dst, int dstSize, int* length) {
  if (length) *length = 0;
  if (dst && dstSize > 0) dst[0] = 0;
}

}  // namespace

int ISCIIAndUnicode::Init() { return 1; }

int ISCIIAndUnicode::SC2UCEx(const char*, int, int, unsigned short* dst, int dstSize, int* dstLength, int* changed,
                             int, int) {
  if (changed) *changed = 0;
  EmptyOutput(dst, dstSize, dstLength);
  return 0;
}

int ISCIIAndUnicode::UC2SC(const unsigned short*, int, int, char* dst, int dstSize, int* dstLength, int, int, int) {
  EmptyOutput(dst, dstSize, dstLength);
  return 0;
}

int CUnicodeUTF8::UTF82UC(const char*, int, int, unsigned short* dst, int dstSize, int* dstCount, int* consumed) {
  if (consumed) *consumed = 0;
  EmptyOutput(dst, dstSize, dstCount);
  return 0;
}

int CUnicodeUTF8::UC2UTF8(const unsigned short*, int, int, char* dst, int dstSize, int* dstLength) {
  EmptyOutput(dst, dstSize, dstLength);
  return 0;
}

char* PCISCII2ISCII(const char*, char* dst) {
  if (dst) dst[0] = '\0';
  return dst;
}

char* ISCII2PCISCII(const char*, char* dst) {
  if (dst) dst[0] = '\0';
  return dst;
}
