// CCheck: a check box whose caption is Indian-language text, shown by a
// contained "BUTTON" with the three-state check-box style.
#pragma once

#include "caption_control.h"

namespace checkid {
constexpr LONG kSetCheck = 1;
constexpr LONG kGetCheck = 2;
constexpr LONG kLanguageID = 5;
constexpr LONG kTristate = 7;
constexpr LONG kCheck = 8;
constexpr LONG kFontName = 9;
constexpr LONG kFontsize = 10;
constexpr LONG kOnClick = 1;  // event
}  // namespace checkid

class CCheck : public CILCaptionControl {
 public:
  CCheck();

  HRESULT get_TabStop(BOOL* out);
  HRESULT put_TabStop(BOOL value);
  HRESULT get_Appearance(SHORT* out);
  HRESULT put_Appearance(SHORT value);
  // With a window the state lives in it (S_OK); without one in the control
  // (S_FALSE).
  HRESULT SetCheck(SHORT state);
  HRESULT GetCheck(SHORT* state);
  HRESULT get_Tristate(LONG* out);
  HRESULT put_Tristate(LONG value);
  HRESULT get_Check(SHORT* out);
  HRESULT put_Check(SHORT value);

 protected:
  HWND CreateContained(HWND parent, int width, int height) override;
  void ApplyWindowState() override;
  void OnContainedMessage(UINT message, WPARAM w, LPARAM l) override;
  void OnWindowDestroying() override;

 private:
  SHORT check_ = 0;
  LONG tristate_ = 1;
  SHORT appearance_ = 1;
  BOOL tabStop_ = 0;
};
