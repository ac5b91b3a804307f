// The display codes of an ISCII text as the script object makes them: the
// staged Devanagari codec, syllable by syllable, a byte it draws nothing for
// passing unchanged.
#pragma once

#include <string>

#include "engine/syllable_codec.h"
#include "platform/module.h"

namespace testsupport {

inline std::string CodecDisplay(const std::string& iscii) {
  // Loaded once for the test program: word lists call this thousands of times.
  static HMODULE codec = LoadLibraryA(VORPEL_STAGE_DIR "/suite/qel/Hindi/hinplox.dll");
  static auto convert = platform::GetProc<GetSyllableDisplayCodeProc>(codec, "GetSyllableDisplayCode");
  std::string out;
  for (size_t pos = 0; convert && pos < iscii.size();) {
    char codes[SYLLABLE_DISPLAY_CODE_MAX];
    int consumed = 0, length = 0;
    convert(iscii.c_str() + pos, codes, &consumed, &length, 1);
    if (length == 0)
      out += iscii[pos];
    else
      out.append(codes, static_cast<size_t>(length));
    pos += static_cast<size_t>(consumed > 0 ? consumed : 1);
  }
  return out;
}

}  // namespace testsupport
