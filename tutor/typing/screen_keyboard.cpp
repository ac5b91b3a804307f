#include "screen_keyboard.h"

#include "hand_layout.h"
#include "program_state.h"

namespace vorpel {

ScreenKeyboard::ScreenKeyboard(forms::Form* owner, forms::PictureBox* box)
    : CmdPhoneRow0(owner, "CmdPhoneRow0", 13),
      CmdPhoneRow1(owner, "CmdPhoneRow1", 13),
      CmdPhoneRow2(owner, "CmdPhoneRow2", 11),
      CmdPhoneRow3(owner, "CmdPhoneRow3", 10),
      imgTab(owner, "imgTab"),
      imgCaps(owner, "imgCaps"),
      imgLShift(owner, "imgLShift"),
      imgRShift(owner, "imgRShift"),
      imgEnter(owner, "imgEnter"),
      imgBackSpace(owner, "imgBackSpace"),
      imgLCtrl(owner, "imgLCtrl"),
      imgLAlt(owner, "imgLAlt"),
      imgSpaceBar(owner, "imgSpaceBar"),
      imgRAlt(owner, "imgRAlt"),
      ImgRCtrl(owner, "ImgRCtrl"),
      box_(box) {}

const std::vector<std::string>& ScreenKeyboard::Codes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    auto add = [&v](int row, int from, int to) {
      for (int c = from; c <= to; ++c) {
        char code[5];
        std::snprintf(code, sizeof code, "%02d%02d", row, c);
        v.push_back(code);
      }
    };
    add(1, 1, 14);
    add(2, 1, 14);
    add(3, 1, 13);
    add(4, 1, 11);
    add(5, 1, 3);
    return v;
  }();
  return codes;
}

std::vector<forms::Image*> ScreenKeyboard::Images(const std::string& code) {
  if (code.size() != 4) return {};
  const int row = (code[0] - '0') * 10 + (code[1] - '0'), col = (code[2] - '0') * 10 + (code[3] - '0');
  if (code == "0114") return {&imgBackSpace};
  if (code == "0201") return {&imgTab};
  if (code == "0301") return {&imgCaps};
  if (code == "0313") return {&imgEnter};
  if (code == "0401") return {&imgLShift, &imgRShift};
  if (code == "0501") return {&imgLCtrl, &ImgRCtrl};
  if (code == "0502") return {&imgLAlt, &imgRAlt};
  if (code == "0503") return {&imgSpaceBar};
  if (row == 1 && col >= 1 && col <= 13) return {&CmdPhoneRow0(col - 1)};
  if (row == 2 && col >= 2 && col <= 14) return {&CmdPhoneRow1(col - 2)};
  if (row == 3 && col >= 2 && col <= 12) return {&CmdPhoneRow2(col - 2)};
  if (row == 4 && col >= 2 && col <= 11) return {&CmdPhoneRow3(col - 2)};
  return {};
}

// The places the keyboard pictures are drawn for: rows 540 twips apart, keys
// 628 twips apart, each row set in as on a keyboard; key images 600 x 510
// twips, the named keys as wide as their pictures.
void ScreenKeyboard::Design() {
  const int tops[] = {210, 750, 1290, 1830, 2370};
  for (const std::string& code : Codes()) {
    const int row = code[1] - '0', col = (code[2] - '0') * 10 + (code[3] - '0');
    int left = 0, width = 600;
    switch (row) {
      case 1: left = col == 14 ? 8385 : 210 + 628 * (col - 1); width = col == 14 ? 690 : 600; break;
      case 2: left = col == 1 ? 210 : col == 14 ? 8475 : 928 + 628 * (col - 2); width = col == 1 ? 690 : 600; break;
      case 3: left = col == 1 ? 210 : col == 13 ? 8115 : 1198 + 628 * (col - 2); width = col == 1 || col == 13 ? 960 : 600; break;
      case 4: left = col == 1 ? 210 : 1513 + 628 * (col - 2); width = col == 1 ? 1275 : 600; break;
      default: left = col == 1 ? 210 : col == 2 ? 956 : 1695; width = col == 3 ? 5880 : 720; break;
    }
    std::vector<forms::Image*> images = Images(code);
    if (images.empty()) continue;
    images[0]->Move(left, tops[row - 1], width, 510);
    for (forms::Image* im : images) im->Container(box_);
  }
  // The right-hand twins of Shift, Alt and Ctrl.
  imgRShift.Move(7800, 1830, 1275, 510);
  imgRAlt.Move(7608, 2370, 720, 510);
  ImgRCtrl.Move(8355, 2370, 720, 510);
  imgBackSpace.ToolTipText("BackSpace");
}

HandImages::HandImages(forms::Form* owner, forms::PictureBox* box)
    : imgLLittle(owner, "imgLLittle"),
      imgLRing(owner, "imgLRing"),
      imgLMiddle(owner, "imgLMiddle"),
      imgLIndex(owner, "imgLIndex"),
      imgRIndex(owner, "imgRIndex"),
      imgRMiddle(owner, "imgRMiddle"),
      imgRRing(owner, "imgRRing"),
      imgRLittle(owner, "imgRLittle"),
      imgRThumb(owner, "imgRThumb"),
      imgLLittle1(owner, "imgLLittle1"),
      imgLRing1(owner, "imgLRing1"),
      imgLMiddle1(owner, "imgLMiddle1"),
      imgLIndex1(owner, "imgLIndex1"),
      imgRIndex1(owner, "imgRIndex1"),
      imgRMiddle1(owner, "imgRMiddle1"),
      imgRRing1(owner, "imgRRing1"),
      imgRLittle1(owner, "imgRLittle1"),
      imgRThumb1(owner, "imgRThumb1"),
      box_(box) {}

const std::vector<std::string>& HandImages::Codes() {
  static const std::vector<std::string> codes = {"l01", "l02", "l03", "l04", "r01", "r02", "r03", "r04", "r05"};
  return codes;
}

forms::Image* HandImages::Finger(const std::string& code) {
  forms::Image* fingers[] = {&imgLLittle, &imgLRing,   &imgLMiddle, &imgLIndex, &imgRLittle,
                             &imgRRing,   &imgRMiddle, &imgRIndex,  &imgRThumb};
  for (size_t i = 0; i < Codes().size(); ++i)
    if (Codes()[i] == code) return fingers[i];
  return nullptr;
}

forms::Image* HandImages::Marker(const std::string& code) {
  forms::Image* markers[] = {&imgLLittle1, &imgLRing1,   &imgLMiddle1, &imgLIndex1, &imgRLittle1,
                             &imgRRing1,   &imgRMiddle1, &imgRIndex1,  &imgRThumb1};
  for (size_t i = 0; i < Codes().size(); ++i)
    if (Codes()[i] == code) return markers[i];
  return nullptr;
}

void HandImages::Reset() {
  for (const std::string& code : Codes()) Finger(code)->ImagePicture(forms::LoadPicture(FingerPicturePath(code, false)));
  for (const std::string& code : Codes()) Marker(code)->Visible(false);
}

void HandImages::LoadMarkers() {
  forms::Picture marker;
  forms::Trap([&] { marker = forms::LoadPicture(App().AppFolder + "/Gra/Na/Marker.gif"); });
  forms::Err().Clear();
  for (const std::string& code : Codes()) Marker(code)->ImagePicture(marker);
}

void HandImages::Design() {
  for (const FingerPlace& f : kFingerPlaces) {
    const std::string code = f.picture;
    forms::Image* finger = Finger(code);
    forms::Image* mark = Marker(code);
    finger->Container(box_);
    mark->Container(box_);
    finger->Move(f.left, f.top, f.width, f.height);
    mark->Move(f.markerLeft, f.markerTop, kMarkerSize, kMarkerSize);
    mark->Visible(false);
  }
}

std::string FingerPicturePath(const std::string& code, bool lit) {
  return App().AppFolder + "/Gra/Na/" + code + (lit ? ".gif" : "a.gif");
}

}  // namespace vorpel
