// The dialog manager: dialogs from templates declared in code, message boxes
// and beeps, and the string tables and dialog templates of modules.
//
// Dialogs: a DialogTemplate gives the frame, caption, font and controls in
// dialog units (from the template's font: horizontal units are a quarter of
// the average character width, vertical ones an eighth of its height). The
// dialog class "#32770" runs the dialog procedure (DefDlgProcA: DWLP_MSGRESULT,
// WM_INITDIALOG, WM_CLOSE as IDCANCEL, default button, saved focus).
// IsDialogMessageA gives Tab and Shift+Tab, the arrow keys within groups
// (radio buttons are checked as the focus moves), Enter for the default
// button (or the focused push button), Esc as IDCANCEL and the '&' mnemonics.
// A template control whose class is a class id in braces ("{...}") is made as
// an "AtlAxWin" window (the COM runtime's control host) with the class id as
// its text and the item's data as its creation parameter.
//
// Every modal loop (DialogBox*, and so the message boxes shown as dialogs)
// ends as its Cancel once the process's cancel is given (CancelModalLoops):
// the dialog ends with IDCANCEL whatever its procedure makes of Esc, and a
// message box answers its cancel answer (MessageBoxCancel). While a loop runs
// the window's title names its caption (window::NameQuestion).
//
// MessageBoxA answers, in this order:
// 1. the next answer a test queued (QueueMessageBoxAnswer), when one is queued;
// 2. when boxes are interactive (the SDL2 window is open, or a test asked for
//    it with SetMessageBoxesInteractive), the button the user picks in a box
//    shown as a modal dialog (Enter, Esc, Tab, the mouse, or scripted input);
// 3. otherwise its default button (MB_DEFBUTTON1..4 of its buttons).
// Every box is recorded (MessageBoxesShown) with its owner, text, caption,
// style and answer; so is every MessageBeep (BeepsSounded). No sound is made.
// MB_TASKMODAL, MB_SYSTEMMODAL, MB_SETFOREGROUND and MB_TOPMOST are accepted
// and change nothing (there is one task). A null caption is "Error", as on
// Windows; a null text is empty.
//
// A DS_CONTROL dialog made as a child of another (a property page) gets
// WS_EX_CONTROLPARENT: Tab and Shift+Tab in the outer dialog go through its
// controls in their place. A window inside a control (a hosted control's own
// window) counts as that control for the tab order.
//
// Not supported: binary dialog templates (DLGTEMPLATE) and dialog resources
// of files, dialog menus, owner-drawn items.
#pragma once
#include <string>
#include <vector>

#include "platform/api.h"
#include "platform/messages.h"
#include "platform/wnd.h"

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

// Dialog styles.
#define DS_ABSALIGN 0x01
#define DS_SYSMODAL 0x02
#define DS_3DLOOK 0x04
#define DS_FIXEDSYS 0x08
#define DS_NOFAILCREATE 0x10
#define DS_LOCALEDIT 0x20
#define DS_SETFONT 0x40
#define DS_MODALFRAME 0x80
#define DS_NOIDLEMSG 0x100
#define DS_SETFOREGROUND 0x200
#define DS_CONTROL 0x400
#define DS_CENTER 0x800
#define DS_CENTERMOUSE 0x1000
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

typedef intptr_t INT_PTR;
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

// A control of a dialog template; position and size in dialog units.
struct DialogItem {
  std::string className;  // "BUTTON", "EDIT", ... or "{class id}"
  std::string text;
  int id = 0;
  DWORD style = 0;  // WS_CHILD is added
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string data;  // creation data (a hosted control's persisted properties)
};

struct DialogTemplate {
  DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string caption;
  std::string fontFace = "MS Sans Serif";
  int fontPoints = 8;
  std::string className;  // empty: "#32770"
  std::vector<DialogItem> items;
};

extern "C" {
// By the id (MAKEINTRESOURCEA) or name of a template registered for the module.
PLATFORM_API HWND CreateDialogParamA(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
PLATFORM_API INT_PTR DialogBoxParamA(HINSTANCE module, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param);
// The template itself (our own structure in place of DLGTEMPLATE).
PLATFORM_API HWND CreateDialogIndirectParamA(HINSTANCE module, const DialogTemplate* dialog, HWND parent, DLGPROC proc,
                                             LPARAM param);
// Runs the dialog modally (its owner disabled meanwhile) until EndDialog; -1
// when it cannot be made.
PLATFORM_API INT_PTR DialogBoxIndirectParamA(HINSTANCE module, const DialogTemplate* dialog, HWND parent,
                                             DLGPROC proc, LPARAM param);
PLATFORM_API BOOL EndDialog(HWND dialog, INT_PTR result);
PLATFORM_API LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API BOOL IsDialogMessageA(HWND dialog, MSG* msg);
PLATFORM_API HWND GetDlgItem(HWND dialog, int id);
PLATFORM_API UINT GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size);
PLATFORM_API BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text);
PLATFORM_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
PLATFORM_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
PLATFORM_API BOOL CheckDlgButton(HWND dialog, int id, UINT check);
PLATFORM_API UINT IsDlgButtonChecked(HWND dialog, int id);
PLATFORM_API BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
PLATFORM_API LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
PLATFORM_API HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
PLATFORM_API BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font: width in the low word, height in the high.
PLATFORM_API LONG GetDialogBaseUnits();
// The string of a module's table; its length, 0 when there is none. The text
// is cut to size - 1 characters.
PLATFORM_API int LoadStringA(HINSTANCE module, UINT id, LPSTR text, int size);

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

// Message boxes shown as modal dialogs that wait for the user (or scripted
// input) even without the SDL2 window.
PLATFORM_API void SetMessageBoxesInteractive(bool on);
// Whether the next message box gets an answer from someone: one is queued, or
// boxes are interactive. False: its default button answers it, as in a run
// that nobody watches.
PLATFORM_API bool MessageBoxAnswerable();

// The resources of a module (null: the program): dialog templates and
// strings, registered by the module's own code when it starts.
PLATFORM_API void RegisterDialogTemplate(HMODULE module, int id, const DialogTemplate& dialog);
PLATFORM_API void RegisterString(HMODULE module, UINT id, const std::string& text);
// A registered template (null when there is none), and the size in pixels of
// the client area a template makes (from its font's dialog units).
PLATFORM_API const DialogTemplate* FindDialogTemplate(HMODULE module, int id);
PLATFORM_API SIZE DialogTemplateSize(const DialogTemplate& dialog);

// The buttons of a box style, in their order, and the one that is the default.
PLATFORM_API std::vector<int> MessageBoxButtons(UINT type);
PLATFORM_API int MessageBoxDefault(UINT type);
// The answer of a box closed by the cancel: Cancel; in a box without one, No,
// then Abort, then its only button.
PLATFORM_API int MessageBoxCancel(UINT type);

// The process's cancel, as its modal loops take it: every loop running when
// it is given ends at once as its Cancel. A lasting cancel (the process is
// asked to end, by a signal: nothing more is asked) also ends every loop
// started later before anyone sees it, until ResumeModalLoops. Safe in a
// signal handler: it sets lock-free flags and wakes the window's wait.
PLATFORM_API void CancelModalLoops(bool lasting);
PLATFORM_API void ResumeModalLoops();
// Whether a lasting cancel stands: the process is asked to end. A wait of
// the process's own (for a display, say) stops when it does.
PLATFORM_API bool LastingCancel();

}  // namespace platform
