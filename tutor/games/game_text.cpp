#include "game_text.h"

#include "display_font.h"
#include "program_state.h"
#include "typing_hints.h"

namespace vorpel {

namespace {

// The dotted circle a sign drawn alone stands on.
constexpr char kPlaceholder = '\x88';

}  // namespace

bool IsHintarv0Mark(unsigned char code) {
  static const std::string kMarks =
      "\xE4\xE5\x93\x94\x91\x92\xE6\xAC\x95\x96\x97\x98\xE7\xEA\xEB\xA7\xE8\xEC\xED\xA8\xE9\x99\xA1\x9B"
      "\xEE\xE2\xE3\xAB\xE1\x87\xD6";
  return code && kMarks.find(static_cast<char>(code)) != std::string::npos;
}

float GameKeyPoints(const std::string& text, float points) {
  return text == "." || text == "," ? 2 * points : points;
}

ShownGameText ShowGameText(int16_t layout, const std::string& text) {
  if (layout == kLayoutEnglish) return {text, kEnglishGameFace};
  if (layout != kLayoutTypewriter) {
    if (!text.empty() && IsHintarv0Mark(static_cast<unsigned char>(text[0]))) return {kPlaceholder + text, "HINTARV0"};
    return {text, "HINTARV0"};
  }
  std::string drawn;
  if (!typing_hints::TypewriterTextInHintarv0(text, &drawn))
    return {text, DisplayFontFor(HindiText::kTypewriterComposedText)};
  return {drawn, "HINTARV0"};
}

}  // namespace vorpel
