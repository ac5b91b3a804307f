// The pictures of the tutor's shell in Gra/Pi: main window, welcome, course and
// help pages, the chooser, picture buttons, message-box icons and the pointer.
#pragma once

#include "key_sets.h"
#include "style.h"
#include "text.h"

namespace artwork {

void WriteShellPictures(Output& out, TextPainter& text, const KeyboardSet& inscript, const KeyboardSet& typewriter,
                        const KeyboardSet& english);

}  // namespace artwork
