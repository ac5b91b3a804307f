// The dialog manager: message boxes and beeps.
//
// MessageBoxA answers, in this order:
// 1. the next answer a test queued (QueueMessageBoxAnswer), when one is queued;
// 2. otherwise its default button (MB_DEFBUTTON1..4 of its buttons).
// Every box is recorded (MessageBoxesShown) with its owner, text, caption,
// style and answer; so is every MessageBeep (BeepsSounded). No sound is made.
// MB_TASKMODAL, MB_SYSTEMMODAL, MB_SETFOREGROUND and MB_TOPMOST are accepted
// and change nothing (there is one task). A null caption is "Error", as on
// Windows; a null text is empty.
#pragma once
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/messages.h"

#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
#define MB_ICONHAND 0x00000010u
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_DEFMASK 0x00000F00u
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_TOPMOST 0x00040000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDTRYAGAIN 10
#define IDCONTINUE 11

extern "C" {
// The button chosen (IDOK ...); 0 when a queued answer is not one of the box's
// buttons, so a test that answers the wrong question fails.
PLATFORM_API int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
// 0xFFFFFFFF is the simple beep; MB_OK and the MB_ICON* values are the others.
PLATFORM_API BOOL MessageBeep(UINT type);
}

namespace platform {

struct ShownMessageBox {
  HWND owner;
  std::string text, caption;
  UINT type;
  int answer;
};

// Answers for the next message boxes, used in order.
PLATFORM_API void QueueMessageBoxAnswer(int answer);
// Boxes shown and beeps sounded since the last clear (or the start).
PLATFORM_API std::vector<ShownMessageBox> MessageBoxesShown();
PLATFORM_API std::vector<UINT> BeepsSounded();
// Forgets the record and any queued answers.
PLATFORM_API void ClearMessageBoxes();

// The buttons of a box style, in their order, and the one that is the default.
PLATFORM_API std::vector<int> MessageBoxButtons(UINT type);
PLATFORM_API int MessageBoxDefault(UINT type);

}  // namespace platform
