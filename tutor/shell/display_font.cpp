/*
 * Maps a kind of Hindi text to its face name, and asks GDI which of a face's 256 codes have
 * glyphs.
 */
#include "display_font.h"

#include "platform/gdi.h"

namespace vorpel {

const char* DisplayFontFor(HindiText kind) {
  switch (kind) {
    case HindiText::kInterface: return kHintarv0Font;
    case HindiText::kTypewriterKeyCaption: return kTypewriterKeyFont;
    case HindiText::kTypewriterPracticeText:
    case HindiText::kTypewriterComposedText: break;
  }
  return kTypewriterFont;
}

std::array<bool, 256> CodesDrawn(const char* face) {
  std::array<bool, 256> drawn;
  // Starting from all true means a failed device context, font or glyph query reports every code
  // as drawn.
  drawn.fill(true);
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  if (dc && font) {
    HGDIOBJ before = SelectObject(dc, font);
    char codes[256];
    WORD glyphs[256];
    for (int c = 0; c < 256; ++c) codes[c] = static_cast<char>(c);
    if (GetGlyphIndicesA(dc, codes, 256, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == 256) {
      // Code 0 is left out of both loops, so its entry stays true and cannot count as an answer.
      bool any = false;
      for (int c = 1; c < 256; ++c) any = any || glyphs[c] != 0xFFFF;
      for (int c = 1; c < 256 && any; ++c) drawn[static_cast<size_t>(c)] = glyphs[c] != 0xFFFF;
    }
    // The font must be out of the device context before DeleteObject can free it.
    SelectObject(dc, before);
  }
  if (font) DeleteObject(font);
  if (dc) DeleteDC(dc);
  return drawn;
}

}  // namespace vorpel
