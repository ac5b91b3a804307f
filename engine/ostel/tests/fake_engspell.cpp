// A stand-in for the outside English spell-check library in Ostel's tests. It
// knows a few words by heart and writes down every call, so a test sees what
// the checker asked. FakeCalls, FakeClear and FakeSetResetResult are the
// tests' own handles on it.
#include <cstring>
#include <string>

#include "platform/api.h"

namespace {

std::string calls;
int resetResult = 1;

void Note(const std::string& call) { calls += call + "\n"; }

void PutInt(unsigned char* info, int offset, int value) { std::memcpy(info + offset, &value, sizeof value); }

// Fills a 26-byte field; a text of 26 characters or more leaves it unterminated.
void PutField(unsigned char* info, int offset, const std::string& text) {
  std::memcpy(info + offset, text.data(), text.size() < 26 ? text.size() + 1 : 26);
}

const std::string kFull = "abcdefghijklmnopqrstuvwxyz";  // fills a field without a zero

}  // namespace

// Words: "teh" and "recieve" have a replacement (status 2 and 128); "speling" two
// suggestions and "lots" 40 full-width ones; "fine" is right by status 8, "stop"
// ends the check (16), "flag" is flagged (32) and "odd" gets an unknown answer.
extern "C" VORPEL_EXPORT int SpellWord(const char* word, int, int, int, unsigned char* info) {
  std::string w(word);
  Note("SpellWord(" + w + ")");
  auto status = [&](int s) {
    PutInt(info, 0, s);
    return 0;
  };
  if (w == "teh") {
    PutField(info, 4, "the");
    return status(2);
  }
  if (w == "recieve") {
    PutField(info, 4, kFull);
    return status(128);
  }
  if (w == "speling") {
    PutInt(info, 30, 2);
    PutField(info, 34, "spelling");
    PutField(info, 60, "spieling");
    return status(4);
  }
  if (w == "lots") {
    PutInt(info, 30, 40);
    for (int i = 0; i < 12; ++i) PutField(info, 34 + 26 * i, kFull);
    return status(4);
  }
  if (w == "fine") return status(8);
  if (w == "stop") return status(16);
  if (w == "flag") return status(32);
  if (w == "odd") return 7;
  return 1;
}

extern "C" VORPEL_EXPORT int StResetUserDict(const char* folder, const char* path, char* scratch) {
  Note(std::string("StResetUserDict(") + folder + "|" + path + ")");
  std::memset(scratch, 'x', 127);
  scratch[127] = '\0';
  return resetResult;
}

extern "C" VORPEL_EXPORT int StClearHist() {
  Note("StClearHist()");
  return 1;
}

extern "C" VORPEL_EXPORT int ToUserDict(const char* word) {
  Note(std::string("ToUserDict(") + word + ")");
  return std::strcmp(word, "refused") != 0;
}

extern "C" VORPEL_EXPORT int ToSpellHist(const char* word, int kind, const char* replacement) {
  Note(std::string("ToSpellHist(") + word + "," + static_cast<char>(kind) + "," +
       (replacement ? replacement : "null") + ")");
  return 1;
}

extern "C" VORPEL_EXPORT const char* FakeCalls() { return calls.c_str(); }
extern "C" VORPEL_EXPORT void FakeClear() { calls.clear(); }
extern "C" VORPEL_EXPORT void FakeSetResetResult(int result) { resetResult = result; }
