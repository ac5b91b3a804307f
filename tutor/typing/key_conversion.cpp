#include "key_conversion.h"

#include <algorithm>

#include "dakrove_routines.h"
#include "platform/keyboard.h"

namespace vorpel {

KeyConversion ConvertKey(int16_t& keyAscii) {
  KeyConversion c;
  c.v = VkKeyScanA(static_cast<char>(static_cast<unsigned char>(keyAscii)));
  keyAscii = 0;
  const int vk = c.v & 255;
  const int scan = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), 0));
  c.taken = dakrove::ConvertKeystroke(vk, scan * 65536 + 1);
  return c;
}

// The buffer has room for the terminating zero (the size counts the word
// only); what lies after a shorter word's zero is not part of it.
void ReadGlyphWord(KeyConversion& c) {
  const int n = std::max(0, dakrove::GetGlyphWordSize());
  std::string buffer(static_cast<size_t>(n) + 1, ' ');
  int count = 0;
  dakrove::GetGlyphWord(buffer.data(), &count);
  size_t a = buffer.find_first_not_of(' '), b = buffer.find_last_not_of(' ');
  std::string word = a == std::string::npos ? std::string() : buffer.substr(a, b - a + 1);
  if (!word.empty() && word.back() == '\0') word.pop_back();
  if (size_t z = word.find('\0'); z != std::string::npos) word.resize(z);
  c.word = word;
  c.replace = count;
}

}  // namespace vorpel
