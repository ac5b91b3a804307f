// The standard controls: window classes of the platform with the behaviour of
// the system's own.
//
// Classes (names compared without case):
// - "BUTTON": push buttons (BS_DEFPUSHBUTTON draws the default frame),
//   check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX), three-state boxes (BS_3STATE,
//   BS_AUTO3STATE: unchecked -> checked -> indeterminate -> unchecked on each
//   click), radio buttons (BS_RADIOBUTTON, BS_AUTORADIOBUTTON, which clears the
//   others of its group), group boxes; BS_FLAT, BS_PUSHLIKE, BS_LEFTTEXT.
//   A click (mouse release on the button, or Space) sends BN_CLICKED; with
//   BS_NOTIFY also BN_HILITE/BN_UNHILITE on press and release, BN_DOUBLECLICKED,
//   BN_SETFOCUS/BN_KILLFOCUS and BN_DISABLE.
// - "STATIC": text (SS_LEFT, SS_CENTER, SS_RIGHT, SS_LEFTNOWORDWRAP,
//   SS_SIMPLE, SS_NOPREFIX), rectangles and frames, etched lines, SS_SUNKEN;
//   transparent to the mouse unless SS_NOTIFY (then STN_CLICKED). Works as a
//   WS_POPUP window too.
// - "EDIT": single-line and ES_MULTILINE (lines break only at CR LF) with
//   selection, caret, keys (arrows, Home, End, Delete, Backspace, Shift to
//   select, Ctrl+C/X/V/Z through the clipboard as CF_TEXT), mouse selection,
//   ES_AUTOHSCROLL, ES_NUMBER (other characters beep and are dropped),
//   ES_PASSWORD, ES_READONLY, ES_UPPERCASE/LOWERCASE, EM_LIMITTEXT,
//   EN_CHANGE and EN_UPDATE after every change (WM_SETTEXT included),
//   EN_SETFOCUS/KILLFOCUS, EN_MAXTEXT. The EM_* messages below.
// - "RichEdit20A": the same edit, multi-line, except that Backspace works on
//   its WM_KEYDOWN and a WM_CHAR of 8 is ignored, as the rich edit control
//   does. No character formatting.
// - "LISTBOX": strings with item data, LBS_SORT (case-insensitive),
//   LBS_MULTIPLESEL, LBS_EXTENDEDSEL, LBS_NOSEL, LBS_MULTICOLUMN with
//   LB_SETCOLUMNWIDTH, LBS_NOINTEGRALHEIGHT, LBS_NOTIFY (LBN_SELCHANGE,
//   LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS), keyboard and mouse selection, a
//   scroll bar when WS_VSCROLL is given. Selection queries of the multiple
//   selection answer LB_ERR on a single-selection list, and LB_SETCURSEL on a
//   multiple-selection list, as on Windows.
// - "COMBOBOX": CBS_SIMPLE, CBS_DROPDOWN (an edit of id 1001) and
//   CBS_DROPDOWNLIST, CBS_SORT; the list drops down under it on a click, F4
//   or Alt+Down. Notices: CBN_SELCHANGE, CBN_SELENDOK (also when the arrow
//   keys change the selection of a closed list: the choice is taken at once),
//   CBN_SELENDCANCEL, CBN_DROPDOWN, CBN_CLOSEUP, CBN_EDITCHANGE/EDITUPDATE,
//   CBN_SETFOCUS/KILLFOCUS, CBN_DBLCLK.
// - "msctls_updown32": UDS_SETBUDDYINT (the buddy's text follows the position,
//   with a change notice of the buddy), UDS_ALIGNRIGHT/ALIGNLEFT, UDS_AUTOBUDDY
//   (the window created before it), UDS_ARROWKEYS, UDS_WRAP, UDS_HORZ,
//   UDS_NOTHOUSANDS; UDN_DELTAPOS, then WM_VSCROLL (WM_HSCROLL) with
//   SB_THUMBPOSITION to the parent.
// - "msctls_progress32": PBM_SETRANGE(32), PBM_SETPOS, PBM_DELTAPOS,
//   PBM_SETSTEP, PBM_STEPIT, PBM_GETPOS, PBM_SETBKCOLOR, PBM_SETBARCOLOR;
//   blocks, or one smooth bar with PBS_SMOOTH.
// Controls draw with the font of WM_SETFONT (the system font before one is
// set) and the colours and brush the parent answers to WM_CTLCOLOR*.
// Not supported: owner-drawn controls, icons and bitmaps in buttons and
// statics, word wrapping in multi-line edits, list-box directory listings.
#pragma once

#include "platform/wnd.h"

// ---- Dialog codes (WM_GETDLGCODE) ----
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

// ---- Buttons ----
#define BS_PUSHBUTTON 0x0000
#define BS_DEFPUSHBUTTON 0x0001
#define BS_CHECKBOX 0x0002
#define BS_AUTOCHECKBOX 0x0003
#define BS_RADIOBUTTON 0x0004
#define BS_3STATE 0x0005
#define BS_AUTO3STATE 0x0006
#define BS_GROUPBOX 0x0007
#define BS_AUTORADIOBUTTON 0x0009
#define BS_TYPEMASK 0x000F
#define BS_LEFTTEXT 0x0020
#define BS_PUSHLIKE 0x1000
#define BS_MULTILINE 0x2000
#define BS_NOTIFY 0x4000
#define BS_FLAT 0x8000
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
#define BN_CLICKED 0
#define BN_PAINT 1
#define BN_HILITE 2
#define BN_PUSHED 2
#define BN_UNHILITE 3
#define BN_UNPUSHED 3
#define BN_DISABLE 4
#define BN_DOUBLECLICKED 5
#define BN_DBLCLK 5
#define BN_SETFOCUS 6
#define BN_KILLFOCUS 7

// ---- Statics ----
#define SS_LEFT 0x0000
#define SS_CENTER 0x0001
#define SS_RIGHT 0x0002
#define SS_BLACKRECT 0x0004
#define SS_GRAYRECT 0x0005
#define SS_WHITERECT 0x0006
#define SS_BLACKFRAME 0x0007
#define SS_GRAYFRAME 0x0008
#define SS_WHITEFRAME 0x0009
#define SS_SIMPLE 0x000B
#define SS_LEFTNOWORDWRAP 0x000C
#define SS_ETCHEDHORZ 0x0010
#define SS_ETCHEDVERT 0x0011
#define SS_ETCHEDFRAME 0x0012
#define SS_TYPEMASK 0x001F
#define SS_NOPREFIX 0x0080
#define SS_NOTIFY 0x0100
#define SS_CENTERIMAGE 0x0200
#define SS_SUNKEN 0x1000
#define STN_CLICKED 0
#define STN_DBLCLK 1

// ---- Edits ----
#define ES_LEFT 0x0000
#define ES_CENTER 0x0001
#define ES_RIGHT 0x0002
#define ES_MULTILINE 0x0004
#define ES_UPPERCASE 0x0008
#define ES_LOWERCASE 0x0010
#define ES_PASSWORD 0x0020
#define ES_AUTOVSCROLL 0x0040
#define ES_AUTOHSCROLL 0x0080
#define ES_NOHIDESEL 0x0100
#define ES_READONLY 0x0800
#define ES_WANTRETURN 0x1000
#define ES_NUMBER 0x2000
#define EM_GETSEL 0x00B0
#define EM_SETSEL 0x00B1
#define EM_GETRECT 0x00B2
#define EM_SCROLL 0x00B5
#define EM_LINESCROLL 0x00B6
#define EM_SCROLLCARET 0x00B7
#define EM_GETMODIFY 0x00B8
#define EM_SETMODIFY 0x00B9
#define EM_GETLINECOUNT 0x00BA
#define EM_LINEINDEX 0x00BB
#define EM_LINELENGTH 0x00C1
#define EM_REPLACESEL 0x00C2
#define EM_GETLINE 0x00C4
#define EM_LIMITTEXT 0x00C5
#define EM_SETLIMITTEXT 0x00C5
#define EM_CANUNDO 0x00C6
#define EM_UNDO 0x00C7
#define EM_LINEFROMCHAR 0x00C9
#define EM_GETFIRSTVISIBLELINE 0x00CE
#define EM_SETREADONLY 0x00CF
#define EM_GETLIMITTEXT 0x00D5
#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_MAXTEXT 0x0501

// ---- List boxes ----
#define LBS_NOTIFY 0x0001
#define LBS_SORT 0x0002
#define LBS_NOREDRAW 0x0004
#define LBS_MULTIPLESEL 0x0008
#define LBS_HASSTRINGS 0x0040
#define LBS_USETABSTOPS 0x0080
#define LBS_NOINTEGRALHEIGHT 0x0100
#define LBS_MULTICOLUMN 0x0200
#define LBS_WANTKEYBOARDINPUT 0x0400
#define LBS_EXTENDEDSEL 0x0800
#define LBS_DISABLENOSCROLL 0x1000
#define LBS_NOSEL 0x4000
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)
#define LB_ADDSTRING 0x0180
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_SELITEMRANGEEX 0x0183
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_SELECTSTRING 0x018C
#define LB_GETTOPINDEX 0x018E
#define LB_FINDSTRING 0x018F
#define LB_GETSELCOUNT 0x0190
#define LB_GETSELITEMS 0x0191
#define LB_SETTABSTOPS 0x0192
#define LB_GETHORIZONTALEXTENT 0x0193
#define LB_SETHORIZONTALEXTENT 0x0194
#define LB_SETCOLUMNWIDTH 0x0195
#define LB_SETTOPINDEX 0x0197
#define LB_GETITEMRECT 0x0198
#define LB_GETITEMDATA 0x0199
#define LB_SETITEMDATA 0x019A
#define LB_SELITEMRANGE 0x019B
#define LB_SETANCHORINDEX 0x019C
#define LB_GETANCHORINDEX 0x019D
#define LB_SETCARETINDEX 0x019E
#define LB_GETCARETINDEX 0x019F
#define LB_SETITEMHEIGHT 0x01A0
#define LB_GETITEMHEIGHT 0x01A1
#define LB_FINDSTRINGEXACT 0x01A2
#define LB_ITEMFROMPOINT 0x01A9
#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)
#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2
#define LBN_SELCANCEL 3
#define LBN_SETFOCUS 4
#define LBN_KILLFOCUS 5

// ---- Combo boxes ----
#define CBS_SIMPLE 0x0001
#define CBS_DROPDOWN 0x0002
#define CBS_DROPDOWNLIST 0x0003
#define CBS_AUTOHSCROLL 0x0040
#define CBS_SORT 0x0100
#define CBS_HASSTRINGS 0x0200
#define CBS_NOINTEGRALHEIGHT 0x0400
#define CB_GETEDITSEL 0x0140
#define CB_LIMITTEXT 0x0141
#define CB_SETEDITSEL 0x0142
#define CB_ADDSTRING 0x0143
#define CB_DELETESTRING 0x0144
#define CB_GETCOUNT 0x0146
#define CB_GETCURSEL 0x0147
#define CB_GETLBTEXT 0x0148
#define CB_GETLBTEXTLEN 0x0149
#define CB_INSERTSTRING 0x014A
#define CB_RESETCONTENT 0x014B
#define CB_FINDSTRING 0x014C
#define CB_SELECTSTRING 0x014D
#define CB_SETCURSEL 0x014E
#define CB_SHOWDROPDOWN 0x014F
#define CB_GETITEMDATA 0x0150
#define CB_SETITEMDATA 0x0151
#define CB_GETDROPPEDCONTROLRECT 0x0152
#define CB_SETITEMHEIGHT 0x0153
#define CB_GETITEMHEIGHT 0x0154
#define CB_GETDROPPEDSTATE 0x0157
#define CB_FINDSTRINGEXACT 0x0158
#define CB_OKAY 0
#define CB_ERR (-1)
#define CB_ERRSPACE (-2)
#define CBN_SELCHANGE 1
#define CBN_DBLCLK 2
#define CBN_SETFOCUS 3
#define CBN_KILLFOCUS 4
#define CBN_EDITCHANGE 5
#define CBN_EDITUPDATE 6
#define CBN_DROPDOWN 7
#define CBN_CLOSEUP 8
#define CBN_SELENDOK 9
#define CBN_SELENDCANCEL 10

// ---- Common controls ----
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
struct NMUPDOWN {
  NMHDR hdr;
  int iPos;
  int iDelta;
};
struct UDACCEL {
  UINT nSec;
  UINT nInc;
};
struct INITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
};
#define UDS_WRAP 0x0001
#define UDS_SETBUDDYINT 0x0002
#define UDS_ALIGNRIGHT 0x0004
#define UDS_ALIGNLEFT 0x0008
#define UDS_AUTOBUDDY 0x0010
#define UDS_ARROWKEYS 0x0020
#define UDS_HORZ 0x0040
#define UDS_NOTHOUSANDS 0x0080
#define UDM_SETRANGE (WM_USER + 101)
#define UDM_GETRANGE (WM_USER + 102)
#define UDM_SETPOS (WM_USER + 103)
#define UDM_GETPOS (WM_USER + 104)
#define UDM_SETBUDDY (WM_USER + 105)
#define UDM_GETBUDDY (WM_USER + 106)
#define UDM_SETACCEL (WM_USER + 107)
#define UDM_GETACCEL (WM_USER + 108)
#define UDM_SETBASE (WM_USER + 109)
#define UDM_GETBASE (WM_USER + 110)
#define UDM_SETRANGE32 (WM_USER + 111)
#define UDM_GETRANGE32 (WM_USER + 112)
#define UDM_SETPOS32 (WM_USER + 113)
#define UDM_GETPOS32 (WM_USER + 114)
#define UDN_FIRST (0U - 721U)
#define UDN_DELTAPOS (UDN_FIRST - 1)
#define PBM_SETRANGE (WM_USER + 1)
#define PBM_SETPOS (WM_USER + 2)
#define PBM_DELTAPOS (WM_USER + 3)
#define PBM_SETSTEP (WM_USER + 4)
#define PBM_STEPIT (WM_USER + 5)
#define PBM_SETRANGE32 (WM_USER + 6)
#define PBM_GETRANGE (WM_USER + 7)
#define PBM_GETPOS (WM_USER + 8)
#define PBM_SETBARCOLOR (WM_USER + 9)
#define PBM_SETBKCOLOR 0x2001
#define PBS_SMOOTH 0x01
#define CLR_DEFAULT 0xFF000000u

extern "C" {
// The controls are always there: these only answer TRUE.
PLATFORM_API void InitCommonControls();
PLATFORM_API BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init);
}
