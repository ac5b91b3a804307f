// The pointer feedback of the tutor's picture buttons: entering a button sets
// the window's hand cursor (where asked), moving over it shows its highlighted
// picture, leaving it shows its normal picture and gives the default pointer
// back. Pictures come from AppFolder\Gra\Pi; a missing one is skipped.
#pragma once

#include <string>

#include "platform/forms/forms.h"

namespace vorpel {

void WirePictureButton(platform::forms::PictureButton& button, const std::string& normal,
                       const std::string& highlighted, bool hand);

// Shows every picture button of a form in its normal picture (what leaving it
// shows): the screens call it once the program folder is known.
void ShowNormalPictures(platform::forms::Form& form);

// Pointer feedback without pictures (list bars, options): hand cursor on
// entering, default pointer on leaving.
void WireHandPointer(platform::forms::Control& control);

// The light colour of the middle of the screens' pictures: controls drawn over
// it (option and check boxes, the user panel) take it so they read as part of
// the picture. RGB(242,246,248).
inline constexpr platform::forms::OLE_COLOR kPictureLight = 0x00F8F6F2;

// A picture of AppFolder\Gra\Pi, or the empty picture when it cannot be read.
platform::forms::Picture PiPicture(const std::string& name);

}  // namespace vorpel
