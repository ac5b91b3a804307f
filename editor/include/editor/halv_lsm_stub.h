// The binding of the script and language engine vok that every COM server of
// the suite carries (the editor control, the language controls and their
// property pages), and the helpers that move 8-bit text in and out of COM
// strings.
//
// A server never links vok: HalvLSMStub finds vok's folder through the
// installation ini pair ([VOK] "vok.dll"), loads it and calls its exports by
// name. Each module that compiles this in has its own module slot. The slot is
// a counted holder: one library reference per live manager, taken by each
// manager the stub hands out and given back by StubFreeAppLSM; when the last
// manager goes the slot is cleared, so a later StubGetCLSM cannot reach an
// unloaded library.
//
// Calling order: StubGetAppLSMOnlyQel (or CreateLSMExLog) once per manager,
// StubFreeAppLSM once for each manager got; a CLSM is made from a live
// manager and freed with StubFreeCLSM before that manager is freed.
//
// Text crosses COM as BSTRs converted through code page 1252 in both
// directions, never the system's ANSI code page: every byte maps to one
// UTF-16 character and back, so ISCII and font-code bytes 0x80 to 0xFF pass
// unchanged.
#pragma once

#include "common/smart_string.h"
#include "platform/bstr.h"
#include "platform/gdi.h"

class CAppLSM;
class CLSM;
class ILogMessage;

struct HalvLSMStub {
  // Loads "vok.dll" from the folder the ini pair names (the installed
  // suite's folder when it names none); null when it does not load.
  static HMODULE LoadLSMLibrary();
  // A manager from vok's GetAppLSMOnlyQel, or null (nothing stays loaded).
  static CAppLSM* StubGetAppLSMOnlyQel(int language);
  // The editor control's variant: vok's GetAppLSMLogOnlyQel with the
  // control's log; failures are logged there.
  static CAppLSM* CreateLSMExLog(ILogMessage* log, int language);
  // Gives a manager back (null: only the reference); nonzero when the
  // library reference was released, 0 when no manager is live.
  static BOOL StubFreeAppLSM(CAppLSM* manager);
  // A per-client view of a live manager, or null; loads nothing.
  static CLSM* StubGetCLSM(CAppLSM* manager, HDC dc, int value);
  // 1 on success (a null view included), 0 when vok is not bound or the call
  // failed.
  static int StubFreeCLSM(CLSM* view);
  // Managers live now (tests).
  static int LiveManagers();
};

// A new BSTR holding text converted through code page 1252 (a null text
// gives an empty BSTR); a null BSTR when it cannot be allocated.
void to_wide(const char* text, BSTR* out);
// The BSTR up to its terminator, converted through code page 1252, replaces
// the string's content; a null BSTR leaves the string as it was.
void to_narrow(BSTR text, CSmartString& out);
// Frees a BSTR that is not null and sets it to null.
void FreeBSTR(BSTR* text);
