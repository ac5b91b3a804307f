// Text around the caret handed to the host: the current word, syllable and
// typewriter keys; phonetic text converted word by word and inserted.
#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/app_lsm.h"
#include "halv_text_impl.h"
#include "text_blocks.h"

namespace {
// Without a place for the result no block is made, and a null block leaves *out as it was.
void Store(char** out, const char* data, int length) {
  if (!out) return;
  if (char* block = CopyToTextBlock(data, length)) *out = block;
}
}  // namespace

void HalvText::GetCurrentWord(CHalvView* view, char** out) {
  UseView(view);
  if (!initialised_ || !view_) return Store(out, "", 0);
  const int* sel = Selection();
  const int m = std::clamp(std::min(sel[0], sel[1]), 0, text_.GetLength() - 1);
  const int s = WordStart(m);
  // A blank at the word's start gives an empty text. Past this check the trimming below stops at s
  // + 1 at the latest.
  if (IsBlankAt(s)) return Store(out, "", 0);
  int e = WordEnd(m);
  while (e > s && IsBlankAt(e - 1)) --e;  // without its trailing blanks
  Store(out, static_cast<const char*>(text_) + s, e - s);
}

void HalvText::GetTypewriterText(int, char** out) {
  Store(out, typewriter_.GetText(), typewriter_.GetText().GetLength());
}

void HalvText::GetCurrentSyllable(CHalvView* view, char** out) {
  UseView(view);
  if (!initialised_ || !view_) return Store(out, "", 0);
  const int* sel = Selection();
  const int m = std::clamp(std::min(sel[0], sel[1]), 0, text_.GetLength() - 1);
  // The text ends just before the caret: with s = 4 and m = 6, positions 4 and 5 are handed out.
  // Equal values give an empty text.
  const int s = SyllableStartBefore(m);
  Store(out, static_cast<const char*>(text_) + s, m - s);
}

void HalvText::InsertPhoneticText(CHalvView* view, const char* roman) {
  UseView(view);
  if (!initialised_ || !view_ || !roman || !*roman) return;
  const int* sel = Selection();
  int lang = GetSelectionLanguage(sel);
  if (lang == 0) lang = view_->GetLanguage();
  const int kb = manager_->GetKeyboardID(lang, "Phonetic");
  std::string result, word;
  auto convert = [&] {
    if (word.empty()) return;
    // Six bytes a letter and a terminator: a word of 3 letters gets 19 bytes.
    std::vector<char> script(6 * word.size() + 1);
    manager_->LC2SC(lang, kb, word.c_str(), script.data());
    script.back() = 0;
    result += script.data();
    word.clear();
  };
  for (const char* p = roman; *p; ++p) {
    if (IsBlank(lang, *p)) {
      convert();
      result += *p;  // the blank itself stays
    } else {
      word += *p;
    }
  }
  // The last word has no blank after it to start its conversion. After a trailing blank, word is
  // empty and nothing is added.
  convert();
  InsertText(view, result.c_str());
}
