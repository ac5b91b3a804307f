// A stand-in for the rule-table converter in tarvo's tests: it answers
// "<table file name>(<text>)", so a test sees which table converted what.
#include <cstring>
#include <string>

#include "platform/api.h"

extern "C" VORPEL_EXPORT int Brenvol(const char* text, int length, char* output, int outputSize, const char* table) {
  if (!table || !*table) return 0;
  std::string name(table);
  size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  std::string out = name + "(" + std::string(text ? text : "", text ? static_cast<size_t>(length) : 0) + ")";
  if (static_cast<int>(out.size()) + 1 > outputSize) out.resize(outputSize > 0 ? static_cast<size_t>(outputSize - 1) : 0);
  if (outputSize > 0) std::memcpy(output, out.c_str(), out.size() + 1);
  return 1;
}
