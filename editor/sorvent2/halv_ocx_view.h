// CHalvOcxView: the window half of the editor control. It binds the script
// engine (vok) and the editor engine (Halvik) at its start, hosts Halvik's
// text object through the host view interface (CHalvView), maps the world
// onto its window (CSmartWorld), turns keys and mouse into editing operations
// (CCommonWnd), paints, keeps the language state and the display fonts, and
// copies, pastes and prints.
//
// The start runs on WM_CREATE. When it fails (no vok, no Indian language, no
// Halvik, or the text object does not start) the window stays up, paints
// "Not Initialised", ignores input, and the properties work on cached values.
//
// Events reach the control through the eight hooks below; the control raises
// them to its event sinks.
#pragma once

#include <memory>
#include <string>

#include "common/log_message.h"
#include "common/smart_string.h"
#include "com_types.h"
#include "common_wnd.h"
#include "platform/menu.h"
#include "display_fonts.h"
#include "editor/halv_text.h"
#include "editor/halv_view.h"
#include "editor/nonmfc_dc.h"
#include "lsm_state.h"
#include "smart_world.h"

class CAppLSM;

// The registered message by which an editor window is recognised: it answers
// the message's own number.
VORPEL_EXPORT UINT EditorIdentifyMessage();

// The text of a block the text object handed out (locked, zero-terminated,
// read within its size); the block is freed. "" for none.
std::string TakeTextBlock(void* block);

class CHalvOcxView : public CCommonWnd, public CSmartWorld, public CHalvView {
 public:
  // The menu commands of the accelerators and the context menu.
  enum {
    kCmdToggleLanguage = 5001,
    kCmdEnglish = 5002,
    kCmdCut = 5003,
    kCmdCopy = 5004,
    kCmdPaste = 5005,
    kCmdSelectAll = 5006,
    kCmdPasteIndian = 5007,
  };
  // The value stored as an editor window's user data.
  static constexpr LONG kWindowUserData = 11022001;

  CHalvOcxView();
  ~CHalvOcxView() override;

  // ---- The events, raised by the control ----
  virtual void OnClickedAt(long x, long y) {}
  virtual void OnErrorEvent() {}
  virtual void OnCharEvent() {}
  virtual void OnEnterEvent() {}
  virtual void OnLanguageChangedEvent() {}
  virtual void OnFocusReceivedEvent() {}
  virtual void OnFocusLostEvent() {}
  // UI-activates the control; on its own the view takes the focus.
  virtual void ActivateInPlace();

  // ---- The window ----
  // Makes the editor window (WS_CHILD) on parent; the view lives as long as
  // the window. Null when it cannot be made.
  HWND CreateEditorWindow(HWND parent, const RECT& rect, UINT id = 0, DWORD style = 0);
  HWND Window() const { return window_handle_; }
  // The message map; handled tells whether the view took the message.
  virtual LRESULT ProcessWindowMessage(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled);
  // Keys a host hands over before they are dispatched: the Ctrl+Space
  // typing, the editor's accelerators (table 5000) and Ctrl+Tab. TRUE when
  // the editor took the key.
  BOOL PreTranslateKey(const MSG* msg);
  // Its parts: the Ctrl+Space typing and the accelerators; Ctrl+Tab.
  BOOL TranslateOwnKeys(const MSG* msg);
  BOOL TypeCtrlTab(const MSG* msg);
  // The module's accelerator table 5000.
  static HACCEL Accelerators();

  // From WM_CREATE: start the editor, 0 or -1 (the window is not made).
  int Create(HWND window);
  // The text persisted by a former editor, or the cached text, into the editor.
  void LoadInitialText();
  // Replaces the editor's text: as HTML or as ACII.
  void SetText(const char* data, int length, BOOL asHtml);
  // The editor's text becomes the cached text: as HTML while HTMLText is set
  // (unless it came from the persisted file, which holds ACII), else as ACII.
  void SetInitialText(BOOL fromFile);
  // Empties the editor, also a read-only one.
  void Clear();
  // Raises OnError, then shows the text in a message box of the editor window.
  void ReportError(const char* text);
  // The start; does nothing once started.
  void Init(int typingLanguage);

  BOOL IsInitialised() const { return initialised_; }
  CHalvText* Text() const { return text_; }
  CAppLSM* Manager() const { return manager_; }
  int* Selection() { return sel_; }
  BOOL HasFocusNow() const { return hasFocus_; }
  BOOL IsPrinting() const { return printing_; }
  const CDisplayFontSet& ScreenFonts() const { return screenFonts_; }
  CLSMState* LanguageState() const { return state_.get(); }
  // The folder of the persisted text: the user's temporary folder.
  static std::string PersistFolder();
  // Whether a name may name the persisted text: a plain file name only.
  static BOOL IsPlainFileName(const char* name);

  // ---- CHalvView ----
  void SelectLanguageFont(int lang) override;
  float GetFontAscent(int lang) override;
  float* GetSelectedFontAscent(float* out) override;
  int* GetSelection() override;
  CWPPoint* GetCaretPos(CWPPoint* out) override;
  CWPSize* GetCaretSize(CWPSize* out) override;
  CWPRect* GetClientRect(CWPRect* out) override;
  void BeginTextOut() override;
  int TextOut(float x, float y, const char* glyphs) override;
  void EndTextOut() override;
  int BeginDrawBand(const CWPRect* rect) override;
  int EndDrawBand() override;
  void FillBackground(const CWPRect* rect) override;
  void GetFormatRect(const CWPPoint* origin, CWPRect* out) override;
  int UpdateAll() override;
  int SetCaretPos(const CWPPoint* pt, const CWPSize* size) override;
  int HideCaret() override;
  int ShowCaret() override;
  int EnableCaret(BOOL on) override;
  int GetLanguageKeyboard(int lang) override;
  float GetFontDescent(int lang) override;
  float GetTextWidth(int lang, const CSmartString* glyphs, int count) override;
  const float* GetCharWidths(int lang) override;
  void InvertRect(const CWPRect* rect) override;
  BOOL HasFocus() override;
  BOOL IsStatic() override;
  int ScrollBy(const CWPPoint* delta, int flags) override;
  int SetVertScrollPos(int pos, BOOL redraw) override;
  int SetVertScrollRange(int min, int max, BOOL redraw) override;
  BOOL IsSingleLine() override;
  int GetLanguage() override;
  const char* GetFont(int lang) override;
  int GetFontSize(int lang) override;

  // ---- CCommonWnd ----
  using CCommonWnd::OnChar;
  void ProcessChar(UINT ch, UINT repeat, UINT keyData, BOOL shift) override;
  LRESULT OnChar(UINT message, WPARAM wParam, LPARAM lParam, BOOL& handled) override;
  void AutoScrollBy(int dx, int dy) override;
  void ProcessDblClk(UINT flags, int x, int y, BOOL& handled) override;
  void ProcessTplClk(UINT flags, int x, int y) override;
  void ProcessLButtonDown(UINT flags, int x, int y, BOOL& handled) override;
  void ProcessLButtonUp(UINT flags, POINT press, POINT previous, POINT current) override;
  void ProcessRButtonDown(UINT flags, int x, int y) override;
  void ProcessRButtonUp(UINT flags, POINT press, POINT previous, POINT current) override;
  void ProcessMouseMove(UINT flags, BOOL capturing, POINT press, POINT previous, POINT current) override;
#define SORVENT_OVERRIDE_KEY(name) void Process##name(UINT repeat) override;
  SORVENT_KEY_OPERATIONS(SORVENT_OVERRIDE_KEY)
#undef SORVENT_OVERRIDE_KEY

  // ---- CSmartWorld ----
  CNonMFCDC* PrepareArea(const CWPRect& area) override;
  void ShowArea(CNonMFCDC* target) override;
  int GetVertResolution() override;
  int GetHorzResolution() override;
  CWPSize GetVisibleSize() override;

  // ---- Clipboard and context menu ----
  BOOL CanCut();
  BOOL CanCopy();
  BOOL CanPaste();
  void Copy();
  void Cut();
  void Paste();
  void PasteAsIndianText();
  // The richest format on the clipboard the editor can insert, 0 for none.
  UINT GetPriorityCF();
  void InsertClipboardData(UINT format, HANDLE data);
  void RenderFormat(UINT format);
  void ShowContextMenu(int x, int y);
  // ACII of a selection (whole text when selectionOnly is 0) and Unicode
  // conversions through the manager.
  std::string SelectionAcii(BOOL selectionOnly);
  std::u16string AciiToUnicode(const std::string& acii);
  std::string UnicodeToAcii(const char16_t* text, size_t length);
  std::string FontCodeOfUnicode(const std::u16string& unicode);

  // ---- Printing ----
  // Prints the whole text on the printer the user picks.
  void PrintAll();

 protected:
  // The properties the view reads (defaults of the control).
  struct Properties {
    CSmartString text;
    // The page Text was put as, as the HTML filter reads it (used while
    // HTMLText is set); empty when Text was set otherwise.
    std::string htmlPage;
    std::u16string unicode;
    bool hasUnicode = false;
    BOOL isStatic = 0;
    BOOL singleLine = 0;
    long engFontSize = 10;
    long language = 1;
    CSmartString ilFont;
    CSmartString engFont;
    long ilFontSize = 18;
    CSmartString ilKeyboard = "Phonetic";
    BOOL htmlText = 0;
    CSmartString persistFilename;
    CSmartString leftPrintHeader, rightPrintHeader;
    CSmartString href;
    OLE_COLOR bgColor = 0;
    OLE_COLOR textColor = 0;
    long defLanguage = 1;
    long border = 1;
    short appearance = 1;
    short scrollBars = 2;
    BOOL numeric = 0;
    long maxLength = 0;
    BOOL enabled = 1;
  };

  BOOL CaretWanted() override;
  // A container colour as the RGB drawn with.
  COLORREF Translate(OLE_COLOR color) const;
  COLORREF Background() const;
  // Lays the text out for the window's size.
  void Layout();
  void Paint();
  void DrawBorder(HDC dc);
  void OnKeyDownMessage(WPARAM wParam, LPARAM lParam);
  void OnCharMessage(WPARAM wParam, LPARAM lParam);
  void OnCommand(UINT command);
  void OnSetFocus();
  void OnKillFocus();
  LRESULT OnMouseActivate();
  void OnDestroy();
  // Saves the text in the persisted file (through a temporary file).
  void SavePersisted();
  // The language of the selection, to tell whether an action changed it.
  int SelectionLanguage();
  void RaiseIfLanguageChanged(int before);
  // A client pixel point as a world point.
  CWPPoint PixelToWorld(int x, int y);
  // Builds the screen fonts for the current language's script.
  void RebuildScreenFonts();
  // Frees the text object, the manager and the two libraries.
  void ReleaseEngines();
  // The set in use: the screen's or the printer's.
  const CDisplayFontSet& Fonts() const { return *currentFonts_; }
  const char* PropertyFont(int lang) const;
  void DeleteSelectionForInsert();

  HWND window_handle_ = nullptr;
  BOOL initialised_ = 0;
  // The persisted file is there but was not read whole: it is not saved over.
  BOOL persistedUnread_ = 0;
  CAppLSM* manager_ = nullptr;
  CHalvText* text_ = nullptr;
  HMODULE halvik_ = nullptr;
  int sel_[2] = {0, 0};
  UINT cfAcii_ = 0, cfHtml_ = 0, cfIscii8_ = 0, cfRtf_ = 0;
  std::unique_ptr<CLogMessage> log_;
  std::unique_ptr<CLSMState> state_;
  BOOL printing_ = 0;
  const CDisplayFontSet* currentFonts_ = nullptr;
  CDisplayFontSet screenFonts_;
  CHalvDC offscreen_;
  // The DC the text is drawn on: the off-screen one, or the printer's.
  CHalvDC* drawDC_ = &offscreen_;
  // While printing: the printer's resolution, printable width and page.
  int printResX_ = 0, printResY_ = 0;
  float printWidth_ = 0;
  CWPSize printPage_{0, 0};
  BOOL painting_ = 0;
  BOOL hasFocus_ = 0;
  BOOL activation_ = 1;
  BOOL caretEnabled_ = 0;
  int vertMax_ = 0;
  HCURSOR linkCursor_ = nullptr;
  Properties props_;

 private:
  static LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  friend struct PrintJob;
};
