// The on-screen keyboard and the hands of the exercise screens: the key
// images of a keyboard picture box and the finger images of a hand picture
// box, named as the typing screen and the key practice screen name them.
// A screen holds one of each as members; key guides work on them.
#pragma once

#include <string>
#include <vector>

#include "platform/forms/forms.h"

namespace vorpel {

namespace forms = platform::forms;

// Key codes are rrcc: row 01 the number row to 05 the space row, column from
// 01 at the left. Row 01 column cc is CmdPhoneRow0(cc - 1) (cc 01..13); rows
// 02, 03 and 04 column cc are CmdPhoneRow1..3(cc - 2); the named keys are
// 0114 Backspace, 0201 Tab, 0301 Caps, 0313 Enter, 0401 Shift (both Shift
// images), 0501 Ctrl (both), 0502 Alt (both) and 0503 the space bar.
class ScreenKeyboard {
 public:
  // The images go into box (the screen's pictPhonetic).
  ScreenKeyboard(forms::Form* owner, forms::PictureBox* box);

  forms::ControlArray<forms::Image> CmdPhoneRow0, CmdPhoneRow1, CmdPhoneRow2, CmdPhoneRow3;
  forms::Image imgTab, imgCaps, imgLShift, imgRShift, imgEnter, imgBackSpace, imgLCtrl, imgLAlt, imgSpaceBar,
      imgRAlt, ImgRCtrl;

  // The images that show a key code (two for Shift, Ctrl and Alt), none for
  // a code the keyboard has not.
  std::vector<forms::Image*> Images(const std::string& code);
  // Every key code of the keyboard, row by row.
  static const std::vector<std::string>& Codes();
  // Places the images in the box; the screen's Design calls it.
  void Design();

 private:
  forms::PictureBox* box_;
};

// Finger codes: l01 left little .. l04 left index, r01 right little .. r04
// right index, r05 right thumb. Each finger image has a marker image of its
// name followed by 1, shown while the finger is hinted.
class HandImages {
 public:
  HandImages(forms::Form* owner, forms::PictureBox* box);

  forms::Image imgLLittle, imgLRing, imgLMiddle, imgLIndex, imgRIndex, imgRMiddle, imgRRing, imgRLittle, imgRThumb;
  forms::Image imgLLittle1, imgLRing1, imgLMiddle1, imgLIndex1, imgRIndex1, imgRMiddle1, imgRRing1, imgRLittle1,
      imgRThumb1;

  // The finger image and its marker by finger code; null for another code.
  forms::Image* Finger(const std::string& code);
  forms::Image* Marker(const std::string& code);
  // The finger codes in the order of the idle reset: l01..l04, r01..r05.
  static const std::vector<std::string>& Codes();
  // Every finger idle (AppFolder\Gra\Na\<code>a.gif) and every marker hidden,
  // in that order. A picture that cannot be found stops the reset there with
  // error 53, as the caller's error handling expects.
  void Reset();
  // The markers' picture (AppFolder\Gra\Na\Marker.gif); none when missing.
  void LoadMarkers();
  void Design();

 private:
  forms::PictureBox* box_;
};

// AppFolder + "\Gra\Na\" + code + ".gif" (lit) or "a.gif" (idle).
std::string FingerPicturePath(const std::string& code, bool lit);

}  // namespace vorpel
