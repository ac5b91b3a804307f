#include "app_lsm_base.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/ids.h"
#include "engine/syllable_text.h"
#include "lsm_tables.h"

namespace {
const char* const kAppLsmBaseSource = "AppLSM";

// The room a vendor gets for one syllable; what the manager passes on is
// bounded by its own callers' room.
constexpr int kVendorSyllableSize = syllable_text::kUnitRoom;
}  // namespace

// ---- lookups ---------------------------------------------------------------------

template <class TL, class TS>
TS* CAppLSM_BASE<TL, TS>::FindScriptElement(int scriptId) {
  int count = scripts_.GetSize();
  if (count == 0) return nullptr;
  if (cachedScript_ < 0 || cachedScript_ >= count) cachedScript_ = 0;
  if (scripts_[cachedScript_].id == scriptId) return &scripts_[cachedScript_];
  for (int i = 0; i < count; ++i) {
    if (scripts_[i].id == scriptId) {
      cachedScript_ = i;
      return &scripts_[i];
    }
  }
  // Clients that ask without testing IsScriptLoaded get the script used last.
  LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::FindScriptElement FAILED script %d is not loaded, using script %d",
            scriptId, scripts_[cachedScript_].id);
  return &scripts_[cachedScript_];
}

template <class TL, class TS>
TL* CAppLSM_BASE<TL, TS>::FindLanguageElement(int languageId) {
  int count = languages_.GetSize();
  if (count == 0) return nullptr;
  if (cachedLanguage_ < 0 || cachedLanguage_ >= count) cachedLanguage_ = 0;
  if (languages_[cachedLanguage_].language->GetLanguageID() == languageId) return &languages_[cachedLanguage_];
  for (int i = 0; i < count; ++i) {
    if (languages_[i].language->GetLanguageID() == languageId) {
      cachedLanguage_ = i;
      return &languages_[i];
    }
  }
  LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__,
            "CAppLSM_BASE::FindLanguageElement FAILED language %d is not loaded, using language %d", languageId,
            languages_[cachedLanguage_].language->GetLanguageID());
  return &languages_[cachedLanguage_];
}

template <class TL, class TS>
CScript* CAppLSM_BASE<TL, TS>::FindScriptObject(TS* element, const char* fontName) {
  if (!element || element->GetObjectCount() == 0) return nullptr;
  if (fontName && *fontName) {
    for (int i = 0; i < element->GetObjectCount(); ++i) {
      int flag = 0;
      if (element->GetObject(i)->OwnsFont(fontName, &flag)) return element->GetObject(i);
    }
  }
  return element->GetObject(0);
}

template <class TL, class TS>
CLanguage* CAppLSM_BASE<TL, TS>::LanguageObject(int language) {
  TL* element = FindLanguageElement(language);
  return element ? element->language : nullptr;
}

// ---- start-up --------------------------------------------------------------------

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::Init(int language) {
  LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::Init Started");
  LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::Init::going to load the languages");
  int result = 0;
  if (LoadLanguages(language)) {
    LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::Init::load languages succeded");
    cachedScript_ = 0;
    cachedLanguage_ = 0;
    initialised_ = 1;
    result = 1;
  } else {
    LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::FAILED Init::could not load languages");
  }
  LOG_TRACE(logger_, kAppLsmBaseSource, __LINE__, "CAppLSM_BASE::Init Finished");
  return result;
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::SetLogger(ILogMessage* logger) {
  if (logger) logger_ = logger;
}

// ---- font code -------------------------------------------------------------------

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::FC2SC(int script, const char* src, int length, char* dst, int dstSize,
                                 const char* font) {
  if (!dst || dstSize <= 0) return;
  CScript* object = ScriptObject(script, font);
  if (!object || !src || length < 0) {
    dst[0] = '\0';
    return;
  }
  object->FC2SC(src, length, dst, dstSize, font);
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::SC2FC(int script, const char* src, int length, char* dst, const char* font) {
  if (!src || !dst || length <= 0) return;
  CScript* object = ScriptObject(script, font);
  if (!object) return;
  // The vendor reads zero-terminated text: give it exactly the bytes asked for,
  // in a copy that is kept for the next call. The terminator's room is taken
  // with the text's: growing for it afterwards would take new room twice the
  // size and copy the text again, on every first call with a longer text.
  text_.reserve(static_cast<size_t>(length) + 1);
  text_.assign(src, src + length);
  text_.push_back('\0');
  const char* text = text_.data();
  // A vendor that converts whole texts itself is asked first.
  if (SC2FCTextProc run = TextConverterOf(object); run && run(object, text, length, dst, font)) return;
  syllable_text::BySyllable(*object, text, length, dst, font);
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::ConvertSyllable(CScript* object, const char* src, char* dst, int* consumed,
                                           int* dstLength, int* flag, int wordStart, const char* font) {
  if (consumed) *consumed = 0;
  if (dstLength) *dstLength = 0;
  if (!dst) return;
  dst[0] = '\0';
  if (!object || !src) return;
  char buffer[kVendorSyllableSize] = {};
  int used = 0;
  int produced = 0;
  int state = flag ? *flag : 0;
  object->SC2FCSyllable(src, buffer, &used, &produced, &state, wordStart, font);
  buffer[kVendorSyllableSize - 1] = '\0';
  size_t n = std::min(std::strlen(buffer), static_cast<size_t>(kAppLSMSyllableOutputSize - 1));
  std::memcpy(dst, buffer, n);
  dst[n] = '\0';
  if (consumed) *consumed = used;
  if (dstLength) *dstLength = static_cast<int>(n);
  if (flag) *flag = state;
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::SC2FCSyllable(int script, const char* src, char* dst, int* consumed, int* dstLength,
                                         int* flag, const char* font, int wordStart) {
  ConvertSyllable(ScriptObject(script, font), src, dst, consumed, dstLength, flag, wordStart, font);
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::SC2FCSyllableOfLanguage(int language, const char* src, char* dst, int* consumed,
                                                   int* dstLength, int* flag, int wordStart, const char* font) {
  CLanguage* object = LanguageObject(language);
  CScript* script = object ? ScriptObject(object->GetLanguageScript(), font) : nullptr;
  ConvertSyllable(script, src, dst, consumed, dstLength, flag, wordStart, font);
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::SC2FCSyllableDefault(int language, const char* src, char* dst, int* consumed,
                                                int* dstLength, int wordStart) {
  int flag = 1;
  SC2FCSyllableOfLanguage(language, src, dst, consumed, dstLength, &flag, wordStart, nullptr);
}

// ---- scripts ---------------------------------------------------------------------

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetScriptLanguage(int script) {
  return ScriptLanguageOf(script);
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsILScript(int script, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->IsILScript() : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsBlankChar(int script, char ch, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->IsBlankChar(ch) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsScriptLoaded(int script) {
  for (int i = 0; i < scripts_.GetSize(); ++i)
    if (scripts_[i].id == script) return 1;
  return 0;
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetScriptName(int script) {
  const char* name = ScriptNameOf(script);
  return name ? name : "";
}

template <class TL, class TS>
char CAppLSM_BASE<TL, TS>::GetSampleChar(const char* font) {
  int script = GetScriptOfFont(font);
  if (script < 0) return 'X';
  TS* element = FindScriptElement(script);
  for (int i = 0; element && i < element->GetObjectCount(); ++i) {
    int flag = 0;
    if (element->GetObject(i)->OwnsFont(font, &flag)) return element->GetObject(i)->GetSampleChar(font);
  }
  return 'X';
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetDefaultUIFont(int script) {
  CScript* object = FirstScriptObject(script);
  return object ? object->GetDefaultUIFont() : nullptr;
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetDefaultFont(int script) {
  CScript* object = FirstScriptObject(script);
  return object ? object->GetDefaultFont() : nullptr;
}

template <class TL, class TS>
double CAppLSM_BASE<TL, TS>::GetDefaultFontSize(int script) {
  CScript* object = FirstScriptObject(script);
  return object ? object->GetDefaultFontSize() : 0.0;
}

template <class TL, class TS>
double CAppLSM_BASE<TL, TS>::GetDefaultUIFontSize(int script) {
  CScript* object = FirstScriptObject(script);
  return object ? object->GetDefaultUIFontSize() : 0.0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetScriptFontFlag(int script, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->GetScriptFontFlag() : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetScriptOfFont(const char* font) {
  if (!font) return -1;
  for (int i = 0; i < scripts_.GetSize(); ++i) {
    for (int j = 0; j < scripts_[i].GetObjectCount(); ++j) {
      int flag = 0;
      if (scripts_[i].GetObject(j)->OwnsFont(font, &flag)) return scripts_[i].id;
    }
  }
  return -1;
}

template <class TL, class TS>
char CAppLSM_BASE<TL, TS>::GetScriptMarkChar(int script, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->GetScriptMarkChar() : '\0';
}

template <class TL, class TS>
char CAppLSM_BASE<TL, TS>::GetScriptSpaceChar(int script, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->GetScriptSpaceChar() : '\0';
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::EnumScripts(EnumScriptsProc callback, void* context) {
  if (!callback) return 0;
  int result = 0;
  for (int i = 0; i < scripts_.GetSize(); ++i) {
    result = callback(scripts_[i].id, scripts_[i].name, context);
    if (!result) break;
  }
  return result;
}

// An Indian script's font may count as English too: its OwnsFont says so
// through the flag.
template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsFontOfScript(int script, const char* font) {
  if (!font) return 0;
  if (script != kScriptEnglish) {
    TS* element = FindScriptElement(script);
    for (int i = 0; element && i < element->GetObjectCount(); ++i) {
      int flag = 0;
      if (element->GetObject(i)->OwnsFont(font, &flag)) return 1;
    }
    return 0;
  }
  int flag = 0;
  for (int i = 0; i < scripts_.GetSize(); ++i) {
    for (int j = 0; j < scripts_[i].GetObjectCount(); ++j) {
      if (scripts_[i].GetObject(j)->OwnsFont(font, &flag)) return scripts_[i].id == kScriptEnglish || flag != 0;
    }
  }
  return flag != 0;
}

template <class TL, class TS>
double CAppLSM_BASE<TL, TS>::GetFontSizeRatio(int script, const char* font) {
  CScript* object = ScriptObject(script, font);
  return object ? object->GetFontSizeRatio() : 0.0;
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::MapFontName(int script, const char* font, char* dst) {
  if (!dst) return;
  CScript* object = ScriptObject(script, font);
  if (!object || !font) {
    dst[0] = '\0';
    return;
  }
  object->MapFontName(font, dst);
}

// ---- languages -------------------------------------------------------------------

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetLanguageScript(int language) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetLanguageScript() : -1;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsILLanguage(int language, const char* font) {
  CLanguage* object = LanguageObject(language);
  return object ? IsILScript(object->GetLanguageScript(), font) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsBlankCharOfLanguage(int language, char ch, const char* font) {
  CLanguage* object = LanguageObject(language);
  return object ? IsBlankChar(object->GetLanguageScript(), ch, font) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetLanguageOption(int language) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetLanguageOption() : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetLanguageOptionFor(int language, char value) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetLanguageOptionFor(value) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsLanguageLoaded(int language) {
  for (int i = 0; i < languages_.GetSize(); ++i)
    if (languages_[i].language->GetLanguageID() == language) return 1;
  return 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::HasILLanguages() {
  return languages_.GetSize() != 1;
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetLanguageCode(int language) {
  const char* code = LanguageCodeOf(language);
  return code ? code : "";
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetLanguageName(int language) {
  const char* name = language == kAllLanguages ? "" : LanguageNameOf(language);
  return name ? name : "";
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetLanguageID(const char* name) {
  return LanguageIdOf(name);
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetLanguageData(int language) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetLanguageData() : nullptr;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::EnumLanguages(EnumLanguagesProc callback, void* context) {
  if (!callback) return 0;
  int result = 0;
  for (int i = 0; i < languages_.GetSize(); ++i) {
    CLanguage* object = languages_[i].language;
    result = callback(object->GetLanguageID(), object->GetLanguageName(), context);
    if (!result) break;
  }
  return result;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::AreILLanguages(int language1, int language2) {
  auto indian = [](int id) { return id != kLangEnglish && id != kLangArabic; };
  return indian(language1) && indian(language2);
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsLanguageOfScript(int language, int script) {
  CLanguage* object = LanguageObject(language);
  return object && object->GetLanguageScript() == script;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsSameChar(int language1, char ch1, int language2, char ch2, int flag) {
  if (language1 != language2) return 0;
  CLanguage* object = LanguageObject(language1);
  return object ? object->IsSameChar(ch1, ch2, flag) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsILLanguageID(int language) {
  return language != kLangEnglish;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetFirstLanguage() {
  return languages_.GetSize() ? languages_[0].language->GetLanguageID() : -1;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::NotifyScripts(int language) {
  CLanguage* object = LanguageObject(language);
  TS* element = object ? FindScriptElement(object->GetLanguageScript()) : nullptr;
  if (!element) return 0;
  for (int i = 0; i < element->GetObjectCount(); ++i) element->GetObject(i)->Notify();
  return element->GetObjectCount();
}

// ---- keyboards -------------------------------------------------------------------

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::KeyboardStep(int language, int keyboard, int key, unsigned count, int shifted, char* dst,
                                       int* dstLength) {
  CLanguage* object = LanguageObject(language);
  if (!object || !dst || !dstLength) return 0;
  return object->KeyboardStep(keyboard, key, count, shifted, dst, dstLength);
}

template <class TL, class TS>
void CAppLSM_BASE<TL, TS>::KC2LC(int language, int keyboard, int key, unsigned repeat, int scanCode, int shift,
                                 char* dst, int* dstLength) {
  if (!dst || !dstLength) return;
  CLanguage* object = LanguageObject(language);
  if (!object) {
    dst[0] = '\0';
    *dstLength = 0;
    return;
  }
  object->KC2LC(keyboard, key, repeat, scanCode, shift, dst, dstLength);
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::LC2SC(int language, int keyboard, const char* src, char* dst) {
  CLanguage* object = LanguageObject(language);
  return object && src && dst ? object->LC2SC(keyboard, src, dst) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::NeedsLC2SC(int language, int keyboard) {
  CLanguage* object = LanguageObject(language);
  return object ? object->NeedsLC2SC(keyboard) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::SC2LCRange(int language, int keyboard, const char* text, int first, int last, char* dst) {
  CLanguage* object = LanguageObject(language);
  return object && text && dst ? object->SC2LCRange(keyboard, text, first, last, dst) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::SC2LC(int language, int keyboard, const char* src, char* dst) {
  CLanguage* object = LanguageObject(language);
  return object && src && dst ? object->SC2LC(keyboard, src, dst) : 0;
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetDefaultKeyboardName(int language) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetDefaultKeyboardName() : nullptr;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetKeyboardType(int language, int keyboard) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetKeyboardType(keyboard) : -1;
}

template <class TL, class TS>
char* CAppLSM_BASE<TL, TS>::CopyKeyboardName(int language, int keyboard, char* dst) {
  if (!dst) return nullptr;
  const char* name = GetKeyboardName(language, keyboard);
  std::strcpy(dst, name ? name : "");
  return dst;
}

template <class TL, class TS>
const char* CAppLSM_BASE<TL, TS>::GetKeyboardName(int language, int keyboard) {
  CLanguage* object = LanguageObject(language);
  return object ? object->GetKeyboardName(keyboard) : nullptr;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::GetKeyboardID(int language, const char* name) {
  CLanguage* object = LanguageObject(language);
  return object && name ? object->GetKeyboardID(name) : -1;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsPhoneticKeyboard(int language, int keyboard) {
  return GetKeyboardType(language, keyboard) == kKeyboardPhonetic;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsInscriptKeyboard(int language, int keyboard) {
  return GetKeyboardType(language, keyboard) == kKeyboardInscript;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::IsKeyboardValid(int language, int keyboard) {
  CLanguage* object = LanguageObject(language);
  return object ? object->IsKeyboardValid(keyboard) : 0;
}

template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::EnumKeyboards(int language, EnumKeyboardsProc callback, void* context) {
  CLanguage* object = LanguageObject(language);
  return object && callback ? object->EnumKeyboards(callback, context) : 0;
}

// ---- text ------------------------------------------------------------------------

// Drops the two-byte escapes of ACII text (attribute changes, script switches).
template <class TL, class TS>
int CAppLSM_BASE<TL, TS>::StripAttributes(const char* src, char* dst) {
  if (!src) {
    if (dst) dst[0] = '\0';
    return 0;
  }
  int length = static_cast<int>(std::strlen(src));
  if (!dst) return length;
  int out = 0;
  for (int i = 0; i < length; ++i) {
    if (static_cast<unsigned char>(src[i]) == 0xEF) {
      if (i + 1 >= length) break;
      ++i;
      continue;
    }
    dst[out++] = src[i];
  }
  dst[out] = '\0';
  return length;
}

template class CAppLSM_BASE<CLanguageEleEx, CScriptEleEx>;
