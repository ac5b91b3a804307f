/*
 * Gives a language its English name and a list of keyboards it owns, and forwards conversion calls
 * to the keyboard with a given id. Forwarding goes through GetKeyboard, which remembers the last
 * keyboard found and falls back to it for an unknown id, so an answer can depend on earlier calls.
 * Searches by name or type, the validity test and the enumeration walk the list themselves and
 * leave that memory unchanged.
 */
#include "language_base.h"

namespace {
// Indexed by language id, so the order is fixed, and the bound of 14 below must grow with the
// list.
const char* const kNames[] = {"English", "Hindi",     "Marathi",  "Bengali", "Tamil",    "Telugu",   "Assamese",
                              "Oriya",   "Kannada",   "Malayalam", "Gujarati", "Punjabi", "Sanskrit", "Arabic"};
}

const char* LanguageEnglishName(int languageId) {
  return languageId >= 0 && languageId < 14 ? kNames[languageId] : "";
}

CLanguageBase::CLanguageBase(int languageId) : name_(LanguageEnglishName(languageId)), languageId_(languageId) {}

CLanguageBase::~CLanguageBase() {
  // The list holds untyped pointers; the cast is what makes the keyboard's destructor run.
  for (int i = 0; i < keyboards_.GetSize(); ++i) delete static_cast<CKeyboard*>(keyboards_[i]);
  keyboards_.RemoveAll();
}

// Takes ownership of the keyboard, which must not be null. Ids are not checked for duplicates; a
// lookup finds the one added first.
int CLanguageBase::AddKeyboard(CKeyboard* keyboard) {
  // The cache starts on the first keyboard, whatever its id: ids may have
  // holes, and an id no keyboard has must not pass for the first one.
  if (keyboards_.GetSize() == 0) {
    cachedId_ = keyboard->GetID();
    cachedPosition_ = 0;
  }
  keyboards_.Add(keyboard);
  return keyboard->GetID();
}

// An id that no keyboard has answers the keyboard found last (the first one at
// start). Null only when the language has no keyboard at all.
CKeyboard* CLanguageBase::GetKeyboard(int keyboardId) {
  if (keyboards_.GetSize() == 0) return nullptr;
  // With ids 0 and 2, asking for 2 caches position 1; asking for 5 then finds nothing and answers
  // keyboard 2 again.
  if (keyboardId != cachedId_) {
    for (int i = 0; i < keyboards_.GetSize(); ++i) {
      if (static_cast<CKeyboard*>(keyboards_[i])->GetID() == keyboardId) {
        cachedId_ = keyboardId;
        cachedPosition_ = i;
        break;
      }
    }
  }
  auto* keyboard = static_cast<CKeyboard*>(keyboards_[cachedPosition_]);
  // Runs on cache hits too, so Load is called again on a keyboard already loaded.
  keyboard->Load();
  return keyboard;
}

int CLanguageBase::KeyboardStep(int keyboardId, int keyIndex, unsigned repeat, int shift, char* output,
                                int* outputLength) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->KeyboardStep(keyIndex, repeat, shift, output, outputLength) : 0;
}

void CLanguageBase::KC2LC(int keyboardId, int keyCode, unsigned repeat, int scanCode, int shift, char* output,
                          int* outputLength) {
  if (CKeyboard* k = GetKeyboard(keyboardId)) k->KC2LC(keyCode, repeat, scanCode, shift, output, outputLength);
}

int CLanguageBase::SC2LCRange(int keyboardId, const char* text, int first, int last, char* output) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->SC2LCRange(text, first, last, output) : 0;
}

int CLanguageBase::SC2LC(int keyboardId, const char* text, char* output) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->SC2LC(text, output) : 0;
}

int CLanguageBase::GetKeyboardID(const char* name) {
  // A null or unknown name answers 0, which a keyboard may also have as its id.
  if (!name) return 0;
  for (int i = 0; i < keyboards_.GetSize(); ++i) {
    auto* k = static_cast<CKeyboard*>(keyboards_[i]);
    if (CSmartString(k->GetName()).CompareNoCase(name) == 0) return k->GetID();
  }
  return 0;
}

const char* CLanguageBase::GetKeyboardName(int keyboardId) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->GetName() : nullptr;
}

int CLanguageBase::NeedsLC2SC(int keyboardId) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->NeedsLC2SC() : 0;
}

int CLanguageBase::LC2SC(int keyboardId, const char* text, char* output) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->LC2SC(text, output) : 0;
}

int CLanguageBase::GetKeyboardType(int keyboardId) {
  CKeyboard* k = GetKeyboard(keyboardId);
  return k ? k->GetType() : -1;
}

// Unlike GetKeyboard, this does not call Load and has no fallback.
CKeyboard* CLanguageBase::GetKeyboardByType(int type) {
  for (int i = 0; i < keyboards_.GetSize(); ++i) {
    auto* k = static_cast<CKeyboard*>(keyboards_[i]);
    if (k->GetType() == type) return k;
  }
  return nullptr;
}

int CLanguageBase::IsKeyboardValid(int keyboardId) {
  if (keyboards_.GetSize() == 0) return 0;
  // The cached id belongs to an added keyboard once the list is not empty, hence the order of
  // these checks.
  if (keyboardId == cachedId_) return 1;
  for (int i = 0; i < keyboards_.GetSize(); ++i)
    if (static_cast<CKeyboard*>(keyboards_[i])->GetID() == keyboardId) return 1;
  return 0;
}

int CLanguageBase::EnumKeyboards(EnumKeyboardsProc callback, void* context) {
  if (!callback) return 0;
  int result = 0;
  for (int i = 0; i < keyboards_.GetSize(); ++i) {
    auto* k = static_cast<CKeyboard*>(keyboards_[i]);
    result = callback(k->GetName(), k->GetID(), context);
    // A callback stops the walk by returning 0; otherwise the last callback's value is the answer.
    if (result == 0) break;
  }
  return result;
}
