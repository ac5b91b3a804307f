#include "display_font.h"

namespace vorpel {

const char* DisplayFontFor(HindiText kind) {
  return kind == HindiText::kInterface ? kHintarv0Font : kTypewriterFont;
}

}  // namespace vorpel
