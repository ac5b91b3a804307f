// The process-runner control as hosts see it ("Rovamelcontrol.QVControl"): its
// class, interface and type library ids and its dual interface (slots in the
// type library's order, dispids beside them).
#pragma once

#include "platform/com/automation.h"

// {8D89729A-FFFA-11D4-9CC7-00902761BD36}: "rovamelcontrol 1.0 Type Library".
inline constexpr GUID LIBID_ROVAMELCONTROLLib = {0x8D89729A, 0xFFFA, 0x11D4,
                                                 {0x9C, 0xC7, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr IID IID_IQVControl = {0x8D8972A8, 0xFFFA, 0x11D4, {0x9C, 0xC7, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
inline constexpr CLSID CLSID_QVControl = {0x8D8972A9, 0xFFFA, 0x11D4,
                                          {0x9C, 0xC7, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};
// The event interface: it has no events.
inline constexpr IID DIID__IQVControlEvents = {0x8D8972AA, 0xFFFA, 0x11D4,
                                               {0x9C, 0xC7, 0x00, 0x90, 0x27, 0x61, 0xBD, 0x36}};

enum : DISPID {
  kQVCommandLine = 1,
  kQVErrorCode = 2,
  kQVErrorMsg = 3,
  kQVFailedFuncNo = 4,
  kQVHasUserCanceled = 5,
  kQVSubErrorCode = 6,
};

struct IQVControl : IDispatch {
  // Runs the command and waits for it to end.
  virtual HRESULT put_szCommandLine(BSTR value) = 0;    // 1
  virtual HRESULT get_ErrorCode(LONG* out) = 0;         // 2
  virtual HRESULT get_ErrorMsg(BSTR* out) = 0;          // 3: leaves *out as it was
  virtual HRESULT get_FailedFuncNo(LONG* out) = 0;      // 4
  virtual HRESULT get_HasUserCanceled(LONG* out) = 0;   // 5
  virtual HRESULT get_SubErrorCode(LONG* out) = 0;      // 6
};
