// ITextImportSink: what an import object of a filter feeds. The editor's text
// object implements it; the filters call it by slot, so the order of the virtual
// operations is fixed.
#pragma once

#include "platform/api.h"

class CAppLSM;

// Attribute codes an import sends through ChangeAttribute (code, value). The
// sink interprets them; the filters only decide which they send.
enum eImportAttribute : int {
  IA_HEADING_PARA = 1079,      // after the paragraph break of a heading; value 0
  IA_BOLD = 1080,              // value 0 at a start tag, 1 at an end tag
  IA_ITALIC = 1081,            // as IA_BOLD
  IA_UNDERLINE = 1082,         // as IA_BOLD
  IA_ALIGN_LEFT = 1087,        // value 0
  IA_ALIGN_RIGHT = 1088,       // value 0
  IA_ALIGN_CENTER = 1089,      // value 0
  IA_ALIGN_JUSTIFY = 1090,     // value 0
  // value: the size in twips, rounded (a pointer to the size does not fit the
  // 32-bit value on this platform)
  IA_FONT_SIZE = 1100,
  IA_COLOR = 1103,             // value: a Windows RGB colour (red in the low byte)
  IA_DIRECTORY_LESS = 1105,    // one directory level less; value 0
  IA_DIRECTORY_MORE = 1106,    // one directory level more; value 0
  IA_HEADING_STEP_OFF = 1107,  // value 0
  IA_HEADING_STEP_ON = 1108,   // value 0
  IA_LANGUAGE = 1110,          // value: language id 0 to 13
  IA_LIST_ITEM = 1118,         // before a paragraph break: 0 for li, 1 for p, br, td, div
};

class ITextImportSink {
 public:
  virtual void Release() = 0;                                                    // 1
  virtual int GetImportFlags() = 0;                                              // 2
  // Inserts len bytes at the insertion point; answers how many went in.
  virtual int InsertChars(const char* data, int len) = 0;                        // 3
  virtual int ChangeAttribute(int code, int value) = 0;                          // 4
  virtual int GetInsertLanguage() = 0;                                           // 5
  // The language the import has switched the sink to (0 English).
  virtual int GetLanguage() = 0;                                                 // 6
  virtual int GetScript() = 0;                                                   // 7
  virtual int InsertNewPara() = 0;                                               // 8
  virtual int ResetAttributes() = 0;                                             // 9
  virtual int GetInsertPosition() = 0;                                           // 10
  virtual int ChangeLanguage(int language) = 0;                                  // 11
  virtual int ChangeScript(int script) = 0;                                      // 12
  virtual int ChangeAttrBold() = 0;                                              // 13
  virtual int ChangeAttrUnderline() = 0;                                         // 14
  virtual int ChangeAttrItalic() = 0;                                            // 15
  virtual void SetColor(int color) = 0;                                          // 16
  virtual int SetFont(const char* fontName, CAppLSM* manager) = 0;               // 17
  virtual int GetScriptForFontName(const char* fontName, CAppLSM* manager) = 0;  // 18
  // Font code of the named font to ISCII through the manager: dst holds dstSize
  // bytes and receives zero-terminated text.
  virtual int FC2SC(int script, const char* src, int length, char* dst, int dstSize, CAppLSM* manager,
                    const char* fontName) = 0;                                   // 19
  virtual int GetLanguageByName(const char* name, CAppLSM* manager) = 0;         // 20
  virtual void SetHyperlink(const char* target, int length, int endPosition) = 0;  // 21
  virtual int GetSelectionStart() = 0;                                           // 22
  virtual int GetSelectionEnd() = 0;                                             // 23
  virtual BOOL AttributesChanged() = 0;                                          // 24
  virtual void ApplyAttributes() = 0;                                            // 25
  virtual void SetFileName(const char* name) = 0;                                // 26
  // Copies the applied font name into out, which holds kSinkFontNameSize bytes.
  virtual void GetFontName(char* out) = 0;                                       // 27
  virtual int GetAppliedScript() = 0;                                            // 28
  // Inserts ACII text (escapes interpreted); answers the count inserted.
  virtual int SetACIIText(const char* text, int len, int ignored) = 0;           // 29

  static constexpr int kSinkFontNameSize = 1024;

 protected:
  // The sink is owned by whoever made it, never deleted through this interface.
  ~ITextImportSink() = default;
};
