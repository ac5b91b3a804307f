// Typed keys through the language's keyboard (direct, and composing keyboards
// whose key sequence the typewriter buffer keeps), and the deletions.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "halv_text_impl.h"

namespace {
constexpr int kEnter = 13;
}

int HalvText::OnChar(CHalvView* view, int key, int repeat, int keyData1, int keyData2) {
  UseView(view);
  if (!initialised_ || !view_ || repeat < 0) return 0;
  int* sel = Selection();
  if (view_->IsSingleLine() && key == kEnter) return 1;
  // The repeat count is the message's 16-bit field.
  repeat = CapInsert(std::min(repeat, 0xFFFF));
  if (repeat == 0) return 0;
  const int lang = GetSelectionLanguage(sel);
  if (manager_->IsLanguageLoaded(lang)) runs_.SetPending(lang);
  const int kb = view_->GetLanguageKeyboard(lang);
  // The keyboard's text for the key: 6 bytes a repeat.
  std::vector<char> code(6 * static_cast<size_t>(repeat) + 1);
  auto keyText = [&]() -> int {
    std::fill(code.begin(), code.end(), 0);
    int length = 0;
    manager_->KC2LC(lang, kb, key, static_cast<unsigned>(repeat), keyData1, keyData2, code.data(), &length);
    code.back() = 0;
    return static_cast<int>(std::strlen(code.data()));
  };
  if (key != kEnter && keyText() == 0) return 0;  // not the engine's key
  const bool composes = manager_->NeedsLC2SC(lang, kb) != 0;
  const bool blank = IsBlank(lang, static_cast<char>(key)) != 0;
  if (composes && blank) typewriter_.Empty();  // a blank ends the syllable
  const bool compose = composes && !blank;

  int editType = 2, count = 0, deleted = 0;
  if (sel[0] != sel[1]) {
    BeginVisible(kOpTyped, std::min(sel[0], sel[1]));
    deleted = DeleteSelection(sel);
    if (composes) typewriter_.Empty();
  }
  if (compose) {
    try {
      if (typewriter_.IsEmpty()) {
        // Take up the syllable before the caret again, unless a word starts here.
        const int caret = sel[1];
        typewriter_.InitStart(caret);
        if (caret > 0 && !IsBlankAt(caret - 1)) {
          const int s = SyllableStartBefore(caret);
          const int ls = runs_.LanguageAt(s);
          if (ls != 0) {
            std::vector<char> back(4 * static_cast<size_t>(text_.GetLength()) + 1);
            manager_->SC2LCRange(ls, view_->GetLanguageKeyboard(ls), text_, s, caret - 1, back.data());
            back.back() = 0;
            if (back[0]) typewriter_.InitStart(s, CSmartString(back.data()));
          }
        }
      }
      const int start = typewriter_.GetStart();
      BeginVisible(kOpTyped, start);
      const int n = keyText();
      for (int i = 0; i < n; ++i) typewriter_.AddChar(code[i], 1);
      const CSmartString& lc = typewriter_.GetText();
      if (!lc.IsEmpty()) {
        std::vector<char> script(6 * static_cast<size_t>(lc.GetLength()) + 1);
        manager_->LC2SC(lang, kb, lc, script.data());
        script.back() = 0;
        const int length = static_cast<int>(std::strlen(script.data()));
        if (length > 0) {
          // The script text of the earlier keys gives way to that of them all.
          const int old = std::max(sel[1] - start, 0);
          DeleteCharacters(start, old);
          InsertCharacters(start, script.data(), length);
          sel[0] = start;
          sel[1] = start + length;
          if (length < old) {
            editType = 3;
            count = old - length;
          } else {
            count = length - old;
          }
        }
      }
    } catch (...) {
      // A failing conversion leaves the text as far as it got.
    }
  } else if (key == kEnter) {
    const int m = std::min(sel[0], sel[1]);
    BeginOperation(kOpTyped, m);
    InsertParagraphBreak(m);
    sel[0] = m;
    sel[1] = m + 1;
    count = 1;
  } else {
    BeginOperation(kOpTyped, std::min(sel[0], sel[1]));
    const int n = keyText();
    InsertCharacters(sel[0], code.data(), n);
    sel[1] = sel[0] + n;
    count = n;
  }
  // A replaced selection moved the text after it: no shortcut in the repaint.
  if (deleted > 0 && editType == 2) editType = 3, count = deleted;
  return EndEdit(kOpTyped, sel, editType, count);
}

void HalvText::OnDelete(CHalvView* view, int count) {
  UseView(view);
  if (!initialised_ || !view_) return;
  int* sel = Selection();
  BeginVisible(kOpDelete, std::min(sel[0], sel[1]));
  int deleted = 0;
  const int last = text_.GetLength() - 1;
  if (sel[0] == sel[1]) {
    if (sel[1] >= last) return;
    // Whole syllables forward; a "\n" is one byte.
    int end = sel[1];
    Syllable s;
    for (int i = 0; i < count && end < last; ++i) {
      if (text_[end] == '\n') {
        ++end;
      } else {
        MeasureSyllable(end, 0, s);
        end += std::max(s.count, 1);
      }
    }
    deleted = DeleteCharacters(sel[1], std::min(end, last) - sel[1]);
  } else {
    deleted = DeleteSelection(sel);
  }
  if (deleted > 0) EndEdit(kOpDelete, sel, 3, deleted);
}

int HalvText::OnBackspace(CHalvView* view, int count) {
  UseView(view);
  if (!initialised_ || !view_) return 0;
  int* sel = Selection();
  int deleted = 0;
  if (sel[0] == sel[1]) {
    if (sel[1] == 0) return 0;
    // One byte a count, not one syllable: a conjunct loses its last part.
    const int from = std::max(sel[1] - std::max(count, 0), 0);
    BeginOperation(kOpBackspace, from);
    deleted = DeleteCharacters(from, sel[1] - from);
    sel[0] = sel[1] = from;
  } else {
    BeginOperation(kOpBackspace, std::min(sel[0], sel[1]));
    deleted = DeleteSelection(sel);
  }
  if (deleted > 0) return EndEdit(kOpBackspace, sel, 5, deleted);
  return deleted;
}

int HalvText::OnCtrlDelete(CHalvView* view, int count) {
  UseView(view);
  if (!initialised_ || !view_) return 0;
  int* sel = Selection();
  const int m = std::min(sel[0], sel[1]);
  const int last = text_.GetLength() - 1;
  if (m >= last) return m;
  BeginVisible(kOpDeleteWords, m);
  // A selection is not deleted: its highlight goes and it collapses.
  InvertRange(view_, sel[0], sel[1]);
  sel[0] = sel[1] = m;
  int p = m;
  for (int i = 0; i < count; ++i) {
    int next = WordEnd(p);
    if (next == p) {
      if (p >= last) break;  // the final "\n" stops the walk
      next = p + 1;          // a paragraph's "\n"
    }
    p = next;
  }
  const int deleted = DeleteCharacters(m, std::min(p, last) - m);
  return EndEdit(kOpDeleteWords, sel, 3, deleted);
}
