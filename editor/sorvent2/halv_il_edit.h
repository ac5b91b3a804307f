// CHalvILEditBase: the editor control's properties and methods on the view.
// Every member of the control's automation interface ends here.
//
// Before the editor has started the view keeps cached values and applies them
// at the start; after it, text goes to and comes from the text object. Text
// crosses as BSTRs converted through code page 1252 (editor/halv_lsm_stub.h).
// Results: S_OK, or S_FALSE for "no value" and for failures; an unexpected
// failure reports "The system is low on resources." and answers S_FALSE.
// A getter "without a value" stores a null BSTR.
#pragma once

#include "halv_ocx_view.h"

class VORPEL_EXPORT CHalvILEditBase : public CHalvOcxView {
 public:
  CHalvILEditBase() = default;

  // Text in and out.
  HRESULT get_Text(BSTR* out);
  HRESULT put_Text(BSTR value);
  HRESULT get_GetSelectedText(BSTR* out);
  HRESULT get_Unicode(BSTR* out);
  HRESULT put_Unicode(BSTR value);
  HRESULT get_HTML(BSTR* out);
  HRESULT put_HTML(BSTR value);
  HRESULT get_RTF(BSTR* out);
  HRESULT put_RTF(BSTR value);
  HRESULT get_PCISCII(BSTR* out);
  HRESULT put_PCISCII(BSTR value);
  HRESULT get_SevenBitISCII(BSTR* out);
  HRESULT put_SevenBitISCII(BSTR value);
  HRESULT get_PlainISCII(BSTR* out);
  HRESULT get_PlainPCISCII(BSTR* out);
  HRESULT get_PlainSevenBitIscii(BSTR* out);
  HRESULT get_PhoneticText(BSTR* out);
  HRESULT put_PhoneticText(BSTR value);
  HRESULT put_InsertText(BSTR value);
  HRESULT ClearText();
  HRESULT get_ASCII2VARNIP(BSTR acii, BSTR* out);

  // The current word.
  HRESULT get_CurrWord(BSTR* out);
  HRESULT put_CurrWord(BSTR value);
  HRESULT get_CurrSyllable(BSTR* out);
  HRESULT get_CurrWordPhonetic(BSTR* out);

  // Language and keyboard.
  HRESULT get_ILanguage(long* out);
  HRESULT put_ILanguage(long value);
  HRESULT get_Language(long* out);
  HRESULT put_Language(long value);
  HRESULT get_DefLanguage(long* out);
  HRESULT put_DefLanguage(long value);
  HRESULT get_IsOK(long* out);
  HRESULT put_IsOK(long value);
  HRESULT get_HasIL(long* out);
  HRESULT put_HasIL(long value);
  HRESULT get_ILKeyboard(BSTR* out);
  HRESULT put_ILKeyboard(BSTR value);
  HRESULT get_Keyboards(BSTR* out);

  // Fonts.
  HRESULT get_ILFont(BSTR* out);
  HRESULT put_ILFont(BSTR value);
  HRESULT get_EngFont(BSTR* out);
  HRESULT put_EngFont(BSTR value);
  HRESULT get_ILFontSize(long* out);
  HRESULT put_ILFontSize(long value);
  HRESULT get_EngFontSize(long* out);
  HRESULT put_EngFontSize(long value);
  HRESULT get_ILFontFilename(BSTR* out);
  HRESULT put_ILFontFilename(BSTR value);

  // Appearance and behaviour.
  HRESULT get_Static(long* out);
  HRESULT put_Static(long value);
  HRESULT get_Locked(long* out) { return get_Static(out); }
  HRESULT put_Locked(long value) { return put_Static(value); }
  HRESULT get_SingleLine(long* out);
  HRESULT put_SingleLine(long value);
  HRESULT get_Border(long* out);
  HRESULT put_Border(long value);
  HRESULT get_Appearance(short* out);
  HRESULT put_Appearance(short value);
  HRESULT get_ScrollBars(short* out);
  HRESULT put_ScrollBars(short value);
  HRESULT get_Numeric(long* out);
  HRESULT put_Numeric(long value);
  HRESULT get_MaxLength(long* out);
  HRESULT put_MaxLength(long value);
  HRESULT get_Enabled(long* out);
  HRESULT put_Enabled(long value);
  HRESULT get_HTMLText(long* out);
  HRESULT put_HTMLText(long value);
  HRESULT get_BGColor(OLE_COLOR* out);
  HRESULT put_BGColor(OLE_COLOR value);
  HRESULT get_TextColor(OLE_COLOR* out);
  HRESULT put_TextColor(OLE_COLOR value);
  HRESULT get_HRef(BSTR* out);
  HRESULT put_HRef(BSTR value);
  HRESULT get_PersistFilename(BSTR* out);
  // Only a plain file name, which names a file in the user's temporary
  // folder: a name with a folder or drive in it is refused (S_FALSE).
  HRESULT put_PersistFilename(BSTR value);
  HRESULT get_LeftPrintHeader(BSTR* out);
  HRESULT put_LeftPrintHeader(BSTR value);
  HRESULT get_RightPrintHeader(BSTR* out);
  HRESULT put_RightPrintHeader(BSTR value);
  HRESULT get_SwitchKey(short* out);
  HRESULT put_SwitchKey(short value);
  HRESULT get_ToggleLanguage(long* out);
  HRESULT put_ToggleLanguage(long value);

  // Methods.
  HRESULT Print();
  HRESULT PrintText() { return Print(); }
  // Moves the window, its top-left corner kept, to the size given.
  HRESULT SetSize(long cx, long cy);
  HRESULT TestErrorEvent();

 protected:
  // Runs a member, reporting an unexpected failure.
  template <typename F>
  HRESULT Guard(F&& body);
  // Stores text as a new BSTR; reports and answers S_FALSE when none can be made.
  HRESULT Out(const std::string& text, BSTR* out);
  HRESULT OutWide(const std::u16string& text, BSTR* out);
  // A text export of the text object: the block's text, or false for none.
  enum class Format { Acii, Html, Rtf, PcIscii, SevenBit, PlainIscii, PlainPcIscii, PlainSevenBit };
  bool Export(Format format, BOOL selectionOnly, std::string* text);
  HRESULT CurrentWord(int kind, BSTR* out);
  // The set-language steps of an ILanguage put after the start.
  HRESULT SetLanguage(long id);
  // Rebuilds the screen fonts from the language state and lays the text out.
  void RefreshFonts();
  int ILScript();
  HRESULT PutFont(BSTR value, bool english);
  HRESULT FontName(int script, const CSmartString& cached, BSTR* out);
  HRESULT PutString(BSTR value, CSmartString& target);
};
