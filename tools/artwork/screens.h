// The backgrounds of the exercise, test, report and game screens in Gra/Pi,
// with the places their controls take left plain.
#pragma once

#include "style.h"
#include "text.h"

namespace artwork {

void WriteScreenPictures(Output& out, TextPainter& text);

}  // namespace artwork
