// The key-combination strip: the word help of the phonetic typing assistant.
// A grid of two rows: each column one entry of the language's word list, a
// syllable or word in the Indian-language font above the keys that type it.
// ShowHelpFor, given the word being typed, brings the entry of its last
// syllable into view.
//
// CKeyComboGrid carries the control's properties (the members of IKeyCombo,
// dispids 2 to 9) and its window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "control_window.h"
#include "help_grid.h"

class CAppLSM;

// Results of loading the word list.
enum : int { kWordListMissing = 5000, kWordListResources = 5001, kWordListMemory = 5002 };

class CKeyComboGrid : public CHelpGrid, public CControlWindow {
 public:
  enum : DISPID {
    kDispShowHelpFor = 2,
    kDispFont,
    kDispFontSize,
    kDispLanguage,
    kDispLastClickedCellText,
    kDispKeyComboBGColor,
    kDispKeyComboTextColor,
    kDispEngFontSize,
  };

  CKeyComboGrid();
  ~CKeyComboGrid() override;

  HRESULT ShowHelpFor(BSTR word);
  HRESULT get_Font(BSTR* out);
  HRESULT put_Font(BSTR value);
  HRESULT get_FontSize(LONG* out);
  HRESULT put_FontSize(LONG value);
  HRESULT get_Language(BSTR* out);
  HRESULT put_Language(BSTR value);
  HRESULT get_LastClickedCellText(BSTR* out);
  HRESULT get_KeyComboBGColor(OLE_COLOR* out);
  HRESULT put_KeyComboBGColor(OLE_COLOR value);
  HRESULT get_KeyComboTextColor(OLE_COLOR* out);
  HRESULT put_KeyComboTextColor(OLE_COLOR value);
  HRESULT get_EngFontSize(LONG* out);
  HRESULT put_EngFontSize(LONG value);

  // The text ShowHelpFor looks up for a word: its last syllable where the
  // word ends in one, else the whole word.
  static std::string LastSyllable(const std::string& word);
  // The factors of the two rows' heights by language id: the letters' row and
  // the keys' row.
  struct RowFactors {
    double indian, english;
  };
  static RowFactors RowFactorsOf(int language);
  // The column ShowHelpFor brings into view for a text, or -1.
  int EntryFor(const std::string& text) const;

  int Started() const { return started_; }
  const std::string& LanguageName() const { return language_; }

  // CHelpGrid
  void FillBeyondCells(CNonMFCDC& dc, const RECT& update, int firstRow, int lastRow, int firstColumn, int lastColumn,
                       const RECT& lastCell, int rows, int columns) override;
  void DrawCellBackground(CNonMFCDC& dc, const RECT& cell, int row, int column) override;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  const char* ControlName() const override { return "KeyCombo"; }

 private:
  int Start();
  // 0, or one of the word-list results; the entries fill the grid.
  int LoadWordList(int language);
  int ReadEntries(const std::string& text, int language);
  void ShowLoadFailure(int result);
  void FreeCellData();
  void FreeManager();
  void Refont();
  int LanguageId() const;

  std::string language_ = "Hindi";
  std::string indianFont_;
  std::string englishFont_;
  std::string keyboardName_ = "Phonetic";
  int indianSize_ = 16;
  int englishSize_ = 10;
  COLORREF background_ = RGB(176, 211, 215);
  COLORREF text_ = RGB(0, 0, 0);
  int started_ = 0;
  CAppLSM* manager_ = nullptr;
  int keyboardId_ = 0;
  int lastColumn_ = -1;
  int lastRow_ = -1;
  // Field 1 of each entry, shared by the entry's two cells.
  std::vector<std::unique_ptr<std::string>> keys_;
};
