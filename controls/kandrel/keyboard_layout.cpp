/*
 * Loads the layout and key table of one language and keyboard, and writes them as cells into a
 * grid owned elsewhere. Load comes first, then SetOwner, then Build, which does nothing without an
 * owner or a manager. Build notes in each group the columns it took, and GetCellBorders answers
 * from those notes when the grid is painted. The cache owns the layouts and the manager they
 * share, so a layout taken from it lasts only until Close.
 */
#include "keyboard_layout.h"

#include <algorithm>
#include <cmath>

#include "editor/halv_lsm_stub.h"
#include "engine/app_lsm.h"

namespace {

// The fonts of a script a name may stand for: the name when the manager owns
// it for the script, else the script's user-interface font.
std::string FontOfScript(CAppLSM* manager, int script, const char* font) {
  if (font && *font && manager->IsFontOfScript(script, font)) return font;
  const char* standard = manager->GetDefaultUIFont(script);
  return standard ? standard : "";
}

}  // namespace

// Scales the tallest measured cell to the row height, rounded down: 21 pixels in language 4 give
// 21 * 1.25 = 26.25, so rows of 26.
double CKeyboardLayout::RowFactor(int language) {
  switch (language) {
    case 1:
    case 2:
      return 1.2;
    case 3:
    case 5:
    case 6:
      return 1.0;
    case 4:
    case 10:
      return 1.25;
    case 7:
    case 11:
      return 1.1;
    case 8:
    case 9:
      return 1.3;
    case 12:
      return 1.2;  // Sanskrit is written in Devanagari, like Hindi and Marathi
    default:
      return 1.0;  // never 0: rows of height 0 would hide the map
  }
}

int CKeyboardLayout::Load(CAppLSM* manager, int language, const char* keyboardName, const char* indianFont,
                          double indianSize, const char* englishFont, double englishSize, const char* folder) {
  manager_ = manager;
  language_ = language;
  keyboardName_ = keyboardName ? keyboardName : "";
  if (!manager_) return 0;
  keyboardId_ = manager_->GetKeyboardID(language_, keyboardName_.c_str());
  const char* prefix = KeyboardFilePrefix(keyboardName_.c_str());
  SetFonts(indianFont, indianSize, englishFont, englishSize);
  const char* code = manager_->GetLanguageCode(language_);
  if (!code) return 0;
  // The result is always 1 and says nothing. With an empty table no class cell yields a letter,
  // and only word cells are filled.
  keys_.Load(code, prefix, folder);
  return model_.LoadFile(KandrelDataPath(folder, code, prefix, "stch.cfg").c_str());
}

void CKeyboardLayout::SetFonts(const char* indianFont, double indianSize, const char* englishFont,
                               double englishSize) {
  indianSize_ = indianSize;
  englishSize_ = englishSize;
  if (!manager_) return;
  indianFont_ = FontOfScript(manager_, manager_->GetLanguageScript(language_), indianFont);
  englishFont_ = FontOfScript(manager_, 0, englishFont);
}

std::vector<CCellPair> CKeyboardLayout::LettersWithKeys(int kind) const {
  std::vector<CCellPair> out;
  // Each ISCII byte is looked up as a letter of its own. Letters without keys are dropped here, so
  // Build's counting and filling passes agree on the columns.
  for (char letter : CPhoneticKeyTable::ExpandClass(kind)) {
    CSmartString keys;
    const std::string text(1, letter);
    if (keys_.LookUpKeys(text.c_str(), keys) && !keys.IsEmpty()) out.push_back({text, std::string(keys)});
  }
  return out;
}

void CKeyboardLayout::SetCell(int row, int column, const std::string& letter, const std::string& keys,
                              SIZE& largest) {
  CHelpGrid& grid = owner_->LayoutGrid();
  HWND window = owner_->LayoutWindow();
  // The grid gets only a pointer; the owner keeps the pair and must clear the cell's data before
  // freeing it.
  CCellPair* pair = owner_->MakePair(letter, keys);
  // SC2FC appends and ends the text with a zero: room for both.
  std::vector<char> glyphs(letter.size() * kAppLSMFontCodePerByte + 1, '\0');
  manager_->SC2FC(manager_->GetLanguageScript(language_), letter.c_str(), static_cast<int>(letter.size()),
                  glyphs.data(), nullptr);
  grid.SetCellText(row, column, glyphs.data());
  grid.SetCellFont(window, row, column, indianFont_, static_cast<int>(indianSize_));
  grid.SetCellData(row, column, pair);
  const SIZE size = grid.MeasureCell(window, row, column);
  largest.cx = std::max(largest.cx, size.cx);
  largest.cy = std::max(largest.cy, size.cy);
}

void CKeyboardLayout::Build() {
  if (!owner_ || !manager_) return;
  CHelpGrid& grid = owner_->LayoutGrid();
  const int rows = static_cast<int>(model_.rows.size());
  int columns = 0;
  // The widest row sets the column count. An empty cell or a word takes one column, a class one
  // per letter with keys: an empty cell, a word and a class with five such letters make 7.
  for (const CLayoutRow& row : model_.rows) {
    int count = 0;
    for (const CCellGroup& group : row.groups)
      for (const CLayoutCell& cell : group.cells)
        count += cell.kind == kCellEmpty || cell.kind == kCellWord ? 1 : static_cast<int>(LettersWithKeys(cell.kind).size());
    columns = std::max(columns, count);
  }
  grid.Resize(owner_->LayoutWindow(), rows, columns);

  SIZE largest{0, 0};
  for (int r = 0; r < rows; ++r) {
    int column = 0;
    for (CCellGroup& group : model_.rows[static_cast<size_t>(r)].groups) {
      // A group that yields no cells ends with lastColumn one below firstColumn, so GetCellBorders
      // finds no column in it.
      group.firstColumn = column;
      for (const CLayoutCell& cell : group.cells) {
        if (cell.kind == kCellEmpty) {
          ++column;
        } else if (cell.kind == kCellWord) {
          std::vector<char> iscii(cell.text.size() * 6 + 1, '\0');
          manager_->LC2SC(language_, keyboardId_, cell.text.c_str(), iscii.data());
          SetCell(r, column++, iscii.data(), cell.text, largest);
        } else {
          for (const CCellPair& letter : LettersWithKeys(cell.kind)) SetCell(r, column++, letter.letter, letter.keys, largest);
        }
      }
      group.lastColumn = column - 1;
    }
  }
  // At least 20 pixels, plus a fifth in whole numbers: 33 becomes 33 + 6 = 39, and a grid without
  // filled cells gets 24.
  int width = std::max(static_cast<int>(largest.cx), 20);
  width += width / 5;
  grid.SetAllColumnWidths(width);
  grid.SetAllRowHeights(0);
  const int height = static_cast<int>(std::floor(largest.cy * RowFactor(language_)));
  grid.SetEvenRowHeights(height);
  grid.SetOddRowHeights(height);
}

// Matches the column against the ranges Build left, both ends included. The colours are written
// only when the flags are not 0.
int CKeyboardLayout::GetCellBorders(int gridRows, int belowIsEmpty, int row, int column, COLORREF colours[4]) const {
  if (row < 0 || row >= static_cast<int>(model_.rows.size())) return 0;
  const auto& groups = model_.rows[static_cast<size_t>(row)].groups;
  for (size_t g = 0; g < groups.size(); ++g) {
    const CCellGroup& group = groups[g];
    if (column < group.firstColumn || column > group.lastColumn) continue;
    int flags = kBorderTop;
    if (row == gridRows - 1 || belowIsEmpty) flags |= kBorderBottom;
    if (column == group.firstColumn) flags |= kBorderLeft;
    // Only the last group closes on the right; elsewhere the next group's left edge does it. With
    // groups on columns 0-2 and 3-5, column 2 gets no right edge, column 5 does.
    if (column == group.lastColumn && g + 1 == groups.size()) flags |= kBorderRight;
    colours[0] = group.left;
    colours[1] = group.right;
    colours[2] = group.top;
    colours[3] = group.bottom;
    return flags;
  }
  return 0;
}

// ---- The cache ----

int CLayoutCache::Add(int language, const char* keyboardName, const char* indianFont, double indianSize,
                      const char* englishFont, double englishSize, const char* folder) {
  auto layout = std::make_unique<CKeyboardLayout>();
  // A layout that fails to load is destroyed on return, yet the answer is still 1; callers learn
  // of it when TakeLayout gives null.
  if (layout->Load(manager_, language, keyboardName, indianFont, indianSize, englishFont, englishSize, folder))
    layouts_.push_back(std::move(layout));
  return 1;
}

int CLayoutCache::Open(int language, const char* keyboardName, const char* indianFont, double indianSize,
                       const char* englishFont, double englishSize, const char* folder) {
  Close();
  manager_ = HalvLSMStub::StubGetAppLSMOnlyQel(language);
  if (!manager_ || !manager_->Init(0)) return 0;
  Add(language, keyboardName, indianFont, indianSize, englishFont, englishSize, folder);
  keyboardId_ = manager_->GetKeyboardID(language, keyboardName);
  return 1;
}

int CLayoutCache::AddLayout(int language, const char* keyboardName, const char* indianFont, double indianSize,
                            const char* englishFont, double englishSize, const char* folder) {
  // A pair already held is not read again. A failed one was never stored, so each call tries its
  // file anew.
  if (FindLayout(language, keyboardName) >= 0) return 1;
  if (!manager_ || !manager_->Init(language)) return 0;
  return Add(language, keyboardName, indianFont, indianSize, englishFont, englishSize, folder);
}

int CLayoutCache::FindLayout(int language, const char* keyboardName) const {
  const std::string name = keyboardName ? keyboardName : "";
  for (size_t i = 0; i < layouts_.size(); ++i)
    if (layouts_[i]->GetLanguage() == language && layouts_[i]->GetKeyboardName() == name) return static_cast<int>(i);
  return -1;
}

CKeyboardLayout* CLayoutCache::TakeLayout(int language, const char* keyboardName, CLayoutOwner* owner) {
  const int index = FindLayout(language, keyboardName);
  if (index < 0) return nullptr;
  // The cache keeps ownership. Adding layouts leaves the pointer valid, because the vector moves
  // only the unique_ptrs.
  CKeyboardLayout* layout = layouts_[static_cast<size_t>(index)].get();
  layout->SetOwner(owner);
  return layout;
}

void CLayoutCache::Close() {
  // The layouts hold the manager's raw pointer, so they go first. Setting it to null lets Close
  // run again without freeing twice.
  layouts_.clear();
  if (manager_) HalvLSMStub::StubFreeAppLSM(manager_);
  manager_ = nullptr;
  keyboardId_ = 0;
}
