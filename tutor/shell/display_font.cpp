#include "display_font.h"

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

}  // namespace vorpel
