// dakrove_type "<keys>": types the keys (the characters printed on the US
// keyboard) through the staged keystroke engine on the Hindi Inscript layout,
// as the tutor's typing boxes do, and prints the resulting HINtarv0 text as hex
// bytes. A blank ends a word and is inserted by the caller, as the tutor does.
//
//   build/tools/hintarv0_font/hintarv0_render build/stage/suite/qel/Hindi/HINtarv0.ttf
//     "$(build/tools/dakrove_type 'Yejl Sk bfMen osM uw')" hindi.png 64     (one command)
// draws "भारत एक विशाल देश है" as typed on the Inscript keys.
#include <cstdio>
#include <string>
#include <vector>

#include "keystroke/dakrove_api.h"
#include "platform/keyboard.h"
#include "platform/module.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: dakrove_type <keys>\n");
    return 2;
  }
  HMODULE dakrove = LoadLibraryA(VORPEL_STAGE_DIR "/suite/dakrove.dll");
  if (!dakrove) {
    std::fprintf(stderr, "dakrove_type: the keystroke engine is not staged\n");
    return 1;
  }
  auto setLanguage = platform::GetProc<SetLanguageProc>(dakrove, "SetLanguage");
  auto setKeyboard = platform::GetProc<SetKeyboardTypeProc>(dakrove, "SetKeyboardType");
  auto convert = platform::GetProc<ConvertKeystrokeProc>(dakrove, "ConvertKeystroke");
  auto size = platform::GetProc<GetGlyphWordSizeProc>(dakrove, "GetGlyphWordSize");
  auto word = platform::GetProc<GetGlyphWordProc>(dakrove, "GetGlyphWord");
  auto uninit = platform::GetProc<UninitDakroveProc>(dakrove, "UninitDakrove");
  if (!setLanguage || !setKeyboard || !convert || !size || !word || !setLanguage("Hindi") ||
      !setKeyboard("Inscript")) {
    std::fprintf(stderr, "dakrove_type: the Hindi Inscript keyboard is not available\n");
    return 1;
  }
  std::string text;
  for (const char* p = argv[1]; *p; ++p) {
    SHORT key = VkKeyScanA(*p);
    if (key == -1) continue;
    int vk = key & 0xFF;
    if (key & 0x100) platform::SetAsyncKeyState(VK_SHIFT, true);
    int scan = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC));
    int taken = convert(vk, scan * 65536 + 1);
    platform::SetAsyncKeyState(VK_SHIFT, false);
    if (!taken) {
      if (*p == ' ') text += ' ';
      continue;
    }
    int n = size();
    if (n <= 0) continue;
    std::vector<char> buffer(static_cast<size_t>(n) + 1, ' ');
    buffer[static_cast<size_t>(n)] = '\0';
    int count = 0;
    word(buffer.data(), &count);
    std::string glyphs(buffer.data());
    while (!glyphs.empty() && glyphs.back() == ' ') glyphs.pop_back();
    text.erase(text.size() - std::min(text.size(), static_cast<size_t>(count)));
    text += glyphs;
  }
  uninit();
  for (size_t i = 0; i < text.size(); ++i)
    std::printf(i ? " %02X" : "%02X", static_cast<unsigned char>(text[i]));
  std::printf("\n");
  return 0;
}
