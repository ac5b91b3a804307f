// CILControlBase: what the language controls share. A host keeps their texts
// in ISCII; a standard control draws bytes in a font. So each control keeps
// the ISCII text, converts it to the glyph code of a display font through a
// manager of the script engine vok, and hands the converted bytes, with a font
// of that display font, to a contained standard window ("BUTTON" or
// "LISTBOX") that covers the control's own window.
//
// The logic here knows nothing of COM: what a COM control tells its container
// (property changes, edit requests, redraws, events, error information) goes
// through ControlNotices, which the COM class implements and tests record.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/smart_string.h"
#include "pelbrand_types.h"
#include "platform/gdi.h"
#include "platform/stdctl.h"
#include "platform/wnd.h"

class CAppLSM;

// What a control tells its container. Stock properties ask before they
// change; every change is announced with the property's dispid.
class ControlNotices {
 public:
  virtual ~ControlNotices() = default;
  // The property-notify sinks' OnChanged.
  virtual void PropertyChanged(LONG dispid) = 0;
  // The property-notify sinks' OnRequestEdit: false when one refuses.
  virtual bool RequestEdit(LONG dispid) = 0;
  // A data-change notice to the container's advise sinks.
  virtual void DataChanged() = 0;
  // The container is asked to redraw the control.
  virtual void ViewChanged() = 0;
  // An event to the connected event sinks, its arguments in declaration order.
  virtual void RaiseEvent(LONG dispid, const std::vector<LONG>& args) = 0;
  // The control's window got the focus (the container UI-activates it).
  virtual void FocusReceived() = 0;
  // The container's ambient user mode (false: design mode).
  virtual bool UserMode() = 0;
  // Error information for the error a member is about to return.
  virtual void ErrorInfo(const std::string& source, const std::string& description) = 0;
};

// The dispids a control gives its shared custom properties.
struct SharedDispids {
  LONG languageId;
  LONG fontName;
  LONG fontSize;
};

class CILControlBase {
 public:
  explicit CILControlBase(const SharedDispids& dispids);
  virtual ~CILControlBase();
  CILControlBase(const CILControlBase&) = delete;
  CILControlBase& operator=(const CILControlBase&) = delete;

  // Null notices: changes are kept but told to no one.
  void SetNotices(ControlNotices* notices) { notices_ = notices; }

  // The control's own window, a child of parent over the rectangle, with the
  // contained window over its client area; null when either cannot be made.
  HWND CreateControlWindow(HWND parent, const RECT& position);
  HWND Window() const { return window_; }
  HWND Contained() const { return contained_; }
  // The container moved or sized the control: the contained window follows.
  void SetObjectRects(const RECT& position);
  // Drawing asked by the container: in design mode a rectangle along the
  // bounds (the contained window draws itself otherwise).
  void Draw(HDC dc, const RECT& bounds);

  bool Ready() const { return ready_; }
  bool RequiresSave() const { return requiresSave_; }
  void SetRequiresSave(bool on) { requiresSave_ = on; }
  SIZE Extent() const { return extent_; }
  void SetExtent(SIZE extent) { extent_ = extent; }

  // The shared properties.
  HRESULT get_LanguageID(SHORT* out);
  HRESULT put_LanguageID(SHORT value);
  HRESULT get_FontName(BSTR* out);
  HRESULT put_FontName(BSTR value);
  HRESULT get_Fontsize(SHORT* out);
  HRESULT put_Fontsize(SHORT value);
  HRESULT get_Enabled(BOOL* out);
  HRESULT put_Enabled(BOOL value);

  // The state, for the controls and tests.
  SHORT Language() const { return language_; }
  const CSmartString& SourceText() const { return source_; }
  const CSmartString& FontFace() const { return fontName_; }
  HFONT Font() const { return font_; }

 protected:
  // The contained window of the control, a child of the control's window at
  // (0, 0) of the size given; null fails the control's window.
  virtual HWND CreateContained(HWND parent, int width, int height) = 0;
  // The properties applied once the window exists, through their setters.
  // ApplyReady runs when the manager is bound and initialised, beginning
  // with ApplyLanguageFont and RefreshText; ApplyWindowState runs in every
  // case and sets what does not need the manager on the contained window.
  virtual void ApplyReady() = 0;
  virtual void ApplyWindowState() = 0;
  // Shows the converted source text in the contained window.
  virtual void RefreshText() = 0;
  // After the language changed (whether or not the value was taken).
  virtual void OnLanguageChanged() = 0;
  // A message of the contained window before it handles it itself.
  virtual void OnContainedMessage(UINT message, WPARAM w, LPARAM l) {}
  // A command notice of the contained window.
  virtual void OnCommand(WORD code, WORD id) {}
  // The control's window is about to go.
  virtual void OnWindowDestroying() {}

  // Binds one manager for the control's language (a manager held so far is
  // freed first); ready when it initialises.
  void BindManager();
  void ReleaseManager();
  // The default user-interface font of the language's script, created.
  void ApplyLanguageFont();
  // ISCII text in the glyph code of the current font; empty while not ready
  // or when the conversion fails.
  CSmartString ConvertToFontCode(const CSmartString& text);
  // A font of the face and size (points; 0 the script's default UI size)
  // given to the contained window.
  void CreateDisplayFont(const char* name, SHORT size);
  // Initialises the manager for the current language; false when it fails.
  bool InitManagerForLanguage();

  // The pattern of every custom property put: the control needs saving and
  // the container hears of it.
  void CustomChanged(LONG dispid);
  // Stock properties: ask first (false: refused, answer S_FALSE), then announce.
  bool StockRequest(LONG dispid);
  void StockChanged(LONG dispid);
  void Raise(LONG dispid, const std::vector<LONG>& args = {});
  void Error(const std::string& source, const std::string& description);
  // Sets or clears style bits of the contained window; true when it changed.
  bool SetContainedStyle(DWORD bits, bool on);

  ControlNotices* notices_ = nullptr;
  SharedDispids dispids_;
  SHORT language_ = 1;
  CSmartString source_;
  CSmartString fontName_;
  SHORT fontSize_ = 0;
  BOOL enabled_ = 1;
  CAppLSM* manager_ = nullptr;
  bool ready_ = false;
  HFONT font_ = nullptr;
  HWND window_ = nullptr;
  HWND contained_ = nullptr;
  bool requiresSave_ = false;
  SIZE extent_{5080, 5080};

 private:
  static LRESULT ControlProc(HWND window, UINT message, WPARAM w, LPARAM l);
  static LRESULT ContainedProc(HWND window, UINT message, WPARAM w, LPARAM l);
  LRESULT OnMessage(UINT message, WPARAM w, LPARAM l);
  WNDPROC containedProc_ = nullptr;
};

// The BSTR conversions the properties use (code page 1252, both ways).
// A new BSTR of the text; null for an empty one when nullWhenEmpty.
BSTR ToBstr(const CSmartString& text, bool nullWhenEmpty = false);
CSmartString FromBstr(BSTR text);
