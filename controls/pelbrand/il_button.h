// CILButton: a push button whose caption is Indian-language text, shown by a
// contained "BUTTON"; the button's notices become events.
#pragma once

#include "caption_control.h"

namespace buttonid {
constexpr LONG kLanguageID = 5;
constexpr LONG kFontName = 7;
constexpr LONG kFontsize = 8;
// Events.
constexpr LONG kRecievedFocus = 1;
constexpr LONG kKillFocus = 2;
constexpr LONG kOnClicked = 3;
constexpr LONG kOnDoubleClicked = 4;
constexpr LONG kOnDisable = 5;
constexpr LONG kOnPushed = 6;
constexpr LONG kOnUnPushed = 7;
constexpr LONG kOnUnHilite = 8;
constexpr LONG kOnHilite = 9;
constexpr LONG kOnEnable = 10;
}  // namespace buttonid

class CILButton : public CILCaptionControl {
 public:
  CILButton();

  HRESULT get_BackColor(OLE_COLOR* out);
  HRESULT put_BackColor(OLE_COLOR value);
  HRESULT get_Appearance(SHORT* out);
  HRESULT put_Appearance(SHORT value);
  // A container that activates the button in one step hands it its colours
  // and appearance.
  void QuickActivate(OLE_COLOR foreColor, OLE_COLOR backColor, SHORT appearance);

 protected:
  HWND CreateContained(HWND parent, int width, int height) override;
  void ApplyWindowState() override;
  void OnCommand(WORD code, WORD id) override;

 private:
  OLE_COLOR backColor_ = 0xFFFFFF;
  SHORT appearance_ = 0;
};
