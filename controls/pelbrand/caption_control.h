// What the check box and the button share: a caption shown as the contained
// "BUTTON"'s text, and a stored foreground colour.
#pragma once

#include "il_control_base.h"

class CILCaptionControl : public CILControlBase {
 public:
  using CILControlBase::CILControlBase;

  // An empty caption reads as a null BSTR; putting one changes nothing.
  HRESULT get_Caption(BSTR* out);
  HRESULT put_Caption(BSTR value);
  HRESULT get_ForeColor(OLE_COLOR* out);
  HRESULT put_ForeColor(OLE_COLOR value);

 protected:
  // The window text is the caption as it is until the manager is ready.
  HWND CreateButton(HWND parent, DWORD style, int width, int height);
  void ApplyReady() override;
  void RefreshText() override;
  void OnLanguageChanged() override;

  OLE_COLOR foreColor_ = 0;
};
