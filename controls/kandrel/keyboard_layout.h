// The keyboard map's layout for one (language, keyboard): the parsed layout
// file and the phonetic key table, and how they fill the map's grid; and the
// cache that keeps one layout per pair beside the manager they share.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "help_grid.h"
#include "key_table.h"
#include "layout_file.h"

class CAppLSM;

// The data of a filled cell: the letter in ISCII and the keys that type it.
struct CCellPair {
  std::string letter;
  std::string keys;
};

// What a layout fills: the owner's window and grid, and the cell pairs the
// owner keeps until it clears the grid.
class CLayoutOwner {
 public:
  virtual ~CLayoutOwner() = default;
  virtual HWND LayoutWindow() = 0;
  virtual CHelpGrid& LayoutGrid() = 0;
  virtual CCellPair* MakePair(const std::string& letter, const std::string& keys) = 0;
};

// Border flags of a cell.
enum : int { kBorderLeft = 1, kBorderTop = 2, kBorderBottom = 4, kBorderRight = 8 };

class CKeyboardLayout {
 public:
  CKeyboardLayout() = default;
  CKeyboardLayout(const CKeyboardLayout&) = delete;
  CKeyboardLayout& operator=(const CKeyboardLayout&) = delete;

  // Virtual operations, in this order.
  virtual ~CKeyboardLayout() = default;
  virtual int GetLanguage() const { return language_; }
  virtual const std::string& GetKeyboardName() const { return keyboardName_; }
  // The flags of the edges to draw and the group's left, right, top and
  // bottom colours (in that order); flags 0 for a cell of no group.
  virtual int GetCellBorders(int gridRows, int belowIsEmpty, int row, int column, COLORREF colours[4]) const;
  // 1 when the layout file parses.
  virtual int Load(CAppLSM* manager, int language, const char* keyboardName, const char* indianFont,
                   double indianSize, const char* englishFont, double englishSize, const char* folder);
  virtual void SetFonts(const char* indianFont, double indianSize, const char* englishFont, double englishSize);
  virtual void Reserved() {}
  virtual void Build();

  void SetOwner(CLayoutOwner* owner) { owner_ = owner; }
  int KeyboardId() const { return keyboardId_; }
  const std::string& IndianFont() const { return indianFont_; }
  const std::string& EnglishFont() const { return englishFont_; }
  const CLayoutModel& Model() const { return model_; }
  const CPhoneticKeyTable& KeyTable() const { return keys_; }

  // The row height factor of a language's letters.
  static double RowFactor(int language);

 private:
  // The letters of a class cell that have keys, with their keys.
  std::vector<CCellPair> LettersWithKeys(int kind) const;
  void SetCell(int row, int column, const std::string& letter, const std::string& keys, SIZE& largest);

  int language_ = 0;
  std::string keyboardName_;
  int keyboardId_ = 0;
  std::string indianFont_;
  double indianSize_ = 0;
  std::string englishFont_;
  double englishSize_ = 0;
  CAppLSM* manager_ = nullptr;
  CLayoutOwner* owner_ = nullptr;
  CPhoneticKeyTable keys_;
  CLayoutModel model_;
};

class CLayoutCache {
 public:
  CLayoutCache() = default;
  ~CLayoutCache() { Close(); }
  CLayoutCache(const CLayoutCache&) = delete;
  CLayoutCache& operator=(const CLayoutCache&) = delete;

  // Binds a manager for the language and adds its layout. 0 when the manager
  // cannot be had or initialised; a layout file that fails is not an error here.
  int Open(int language, const char* keyboardName, const char* indianFont, double indianSize,
           const char* englishFont, double englishSize, const char* folder);
  // 1 when the pair is there afterwards or its file failed, 0 when the manager
  // cannot be initialised for the language.
  int AddLayout(int language, const char* keyboardName, const char* indianFont, double indianSize,
                const char* englishFont, double englishSize, const char* folder);
  int FindLayout(int language, const char* keyboardName) const;
  // The layout with its owner set, or null.
  CKeyboardLayout* TakeLayout(int language, const char* keyboardName, CLayoutOwner* owner);
  // Destroys every layout and gives the manager back.
  void Close();

  CAppLSM* Manager() const { return manager_; }
  int LayoutCount() const { return static_cast<int>(layouts_.size()); }

 private:
  int Add(int language, const char* keyboardName, const char* indianFont, double indianSize,
          const char* englishFont, double englishSize, const char* folder);

  CAppLSM* manager_ = nullptr;
  int keyboardId_ = 0;
  std::vector<std::unique_ptr<CKeyboardLayout>> layouts_;
};
