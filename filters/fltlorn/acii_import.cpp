#include "acii_import.h"

#include <string>
#include <vector>

#include "filters/acii_format.h"
#include "common/smart_string.h"
#include "engine/app_lsm.h"
#include "engine/ids.h"
#include "filter_log.h"

CACIIImport::CACIIImport(std::unique_ptr<DATASTORE> store) : CTextImport(std::move(store)) {
  SetInputIsFontCode(0);  // ACII is ISCII, not font code
}

int CACIIImport::GetLanguage(unsigned char attribute) {
  FLT_LOG(Log(), "CACIIImport::GetLanguage started Attr %d", attribute);
  int id;
  if (attribute == acii::kDefaultLanguage) id = DefaultLanguage();
  else if (attribute == acii::kRoman) id = GetFilterCALanguage();
  else id = acii::LanguageOfAttribute(attribute);
  if (id < 0) id = kLangHindi;
  FLT_LOG(Log(), "CACIIImport::GetLanguage over idLang = %d", id);
  return id;
}

int CACIIImport::GetScript(unsigned char attribute) {
  switch (attribute) {
    case acii::kRoman: return kScriptRoman;
    case 0x42: return kScriptDevanagari;
    case 0x60: return kScriptMarathi;
    case 0x52: return kScriptSanskrit;
    default: break;
  }
  if (attribute >= 0x43 && attribute <= 0x4B) return attribute - 0x43 + kScriptBengali;
  FLT_LOG(Log(), "CACIIImport::GetScript invalid script attr %d", attribute);
  return kScriptDevanagari;
}

int CACIIImport::Go() {
  FLT_LOG(Log(), "CACIIImport::Go started");
  RequireSink("CACIIImport::Go: the import was not initialised");
  int current = GetFilterCALanguage();
  if (current != 0) {
    language_ = current;
    languageOn_ = true;
  } else {
    language_ = DefaultLanguage();
    languageOn_ = false;
  }
  FLT_LOG(Log(), "CACIIImport::Go started before main parser loop");
  for (;;) {
    int count = Store().ReadBuffer();
    if (count == 0) break;
    if (count < 0) {
      FLT_LOG(Log(), "CACIIImport::Go excpetion");
      throw CFilterException("An error occurred while reading the document");
    }
    Block(Store().GetBlock(), count);
  }
  FLT_LOG(Log(), "CACIIImport::Go started main parser loop");
  FLT_LOG(Log(), "CACIIImport::Go over");
  return 0;
}

void CACIIImport::EndRun(const char* block, int at) {
  if (at <= runStart_) return;
  if (foreign_ < 0) {
    CTextImport::InsertText(block + runStart_, at - runStart_);
    return;
  }
  // Each letter of a script the document cannot hold becomes "?", one for each
  // character it stands for: never the Devanagari letter of the same byte.
  const std::string run(block + runStart_, static_cast<size_t>(at - runStart_));
  std::string shown;
  for (size_t i = 0; i < run.size();) {
    if (static_cast<unsigned char>(run[i]) < 0x80) {
      shown += run[i++];
      continue;
    }
    size_t j = i;
    while (j < run.size() && static_cast<unsigned char>(run[j]) >= 0x80) ++j;
    size_t characters = j - i;
    if (CAppLSM* manager = Manager()) {
      std::vector<unsigned short> units(3 * (j - i) + 1, 0);
      int made = 0;
      if (manager->SC2UC(run.data() + i, 0, static_cast<int>(j - i) - 1, units.data(), static_cast<int>(units.size()),
                         &made, 0, foreign_) &&
          made > 0 && made <= static_cast<int>(units.size()))
        characters = static_cast<size_t>(made);
    }
    shown.append(characters, '?');
    i = j;
  }
  CTextImport::InsertText(shown.data(), static_cast<int>(shown.size()));
}

void CACIIImport::Block(const char* data, int count) {
  // A control byte the format gives no meaning is a character the document
  // cannot hold: "?" in its place, as on every other way in.
  std::string shown(data, static_cast<size_t>(count));
  for (char& b : shown) {
    const auto c = static_cast<unsigned char>(b);
    if (c < 0x80 && acii::IsControlNotHeld(c) && c != 0 && !acii::IsDroppedControl(c) && c != acii::kSkipPair) b = '?';
  }
  const char* block = shown.data();
  int pos = 0;
  // An escape or a skipped pair whose second byte opens this block.
  if (escapePending_) {
    escapePending_ = false;
    ApplyAttribute(static_cast<unsigned char>(block[0]));
    pos = 1;
  } else if (skipPending_) {
    skipPending_ = false;
    pos = 1;
  }
  runStart_ = pos;
  FLT_LOG(Log(), "CACIIImport::Go started before attr parser loop");
  while (pos < count) {
    auto c = static_cast<unsigned char>(block[pos]);
    // A zero byte is no text either; kept in a run it would end it early.
    if (acii::IsDroppedControl(c) || c == 0) {
      EndRun(block, pos);
      runStart_ = ++pos;
      carriageReturn_ = false;
    } else if (c == 0x0A) {
      EndRun(block, pos);
      if (!carriageReturn_) CTextImport::InsertNewPara();
      if (ResetOption()) ResetAttributes();
      runStart_ = ++pos;
      carriageReturn_ = false;
    } else if (c == 0x0D) {
      EndRun(block, pos);
      CTextImport::InsertNewPara();
      if (ResetOption()) ResetAttributes();
      runStart_ = ++pos;
      carriageReturn_ = true;
    } else if (c == acii::kSkipPair || c == acii::kEscape) {
      EndRun(block, pos);
      carriageReturn_ = false;
      if (pos + 1 >= count) {
        // The second byte lies in the next block (or nowhere: then the byte is
        // dropped at the end).
        if (c == acii::kEscape) escapePending_ = true;
        else skipPending_ = true;
        pos = count;
      } else {
        if (c == acii::kEscape) ApplyAttribute(static_cast<unsigned char>(block[pos + 1]));
        pos += 2;
      }
      runStart_ = pos;
    } else {
      InsertChars(block, pos);
      carriageReturn_ = false;
      ++pos;
    }
  }
  FLT_LOG(Log(), "CACIIImport::Go started after attr parser loop");
  EndRun(block, count);
  runStart_ = 0;
}

void CACIIImport::InsertChars(const char* block, int at) {
  FLT_LOG(Log(), "CACIIImport::InsertChars started ");
  auto c = static_cast<unsigned char>(block[at]);
  if (c == 0x20) return;  // a space joins the run
  int sinkLanguage = GetFilterCALanguage();
  // Text announced as Roman is English through and through: its bytes above
  // 0xA0 are letters of code page 1252, not ISCII.
  bool english = (c >= 0x01 && c <= 0xA0) || roman_;
  CAppLSM* manager = Manager();
  auto splitOut = [&] {
    // The mark goes in alone as English, then the sink returns to the language.
    EndRun(block, at);
    ChangeLanguage(kLangEnglish);
    CTextImport::InsertText(block + at, 1);
    ChangeLanguage(language_);
    runStart_ = at + 1;
  };
  if (IsPunctuation(static_cast<char>(c))) {
    if (sinkLanguage != 0 && !(manager && manager->GetLanguageOptionFor(language_, static_cast<char>(c)))) splitOut();
    return;
  }
  if (IsNumeral(static_cast<char>(c))) {
    if (sinkLanguage != 0 && !(manager && manager->GetLanguageOption(language_))) splitOut();
    return;
  }
  if (languageOn_) {
    if (english) {
      EndRun(block, at);
      runStart_ = at;
      ChangeLanguage(kLangEnglish);
      languageOn_ = false;
    }
  } else if (!english) {
    EndRun(block, at);
    runStart_ = at;
    ChangeLanguage(language_);
    languageOn_ = true;
  }
  FLT_LOG(Log(), "CACIIImport::InsertChars over");
}

void CACIIImport::ApplyAttribute(unsigned char a) {
  FLT_LOG(Log(), "CACIIImport::ChangeAttributes started %d", a);
  CAppLSM* manager = Manager();
  switch (a) {
    case acii::kBold: ChangeAttrBold(); break;
    case acii::kItalic: ChangeAttrItalic(); break;
    case acii::kUnderline: ChangeAttrUnderline(); break;
    case acii::kDefaultLanguage:
      ChangeLanguage(DefaultLanguage());
      languageOn_ = true;
      roman_ = false;
      foreign_ = -1;
      break;
    case acii::kRoman: {
      foreign_ = -1;
      // Roman text is English: what follows (blanks and marks included) is
      // English until an Indian letter or escape; the Indian language stays
      // the one Indian letters return to.
      ChangeLanguage(kLangEnglish);
      languageOn_ = false;
      roman_ = true;
      int script = GetScript(a);
      if (manager && manager->IsScriptLoaded(script)) ChangeScript(script);
      break;
    }
    default:
      if (acii::LanguageOfAttribute(a) >= 0) {
        roman_ = false;
        language_ = GetLanguage(a);
        foreign_ = -1;
        if (!(manager && manager->IsLanguageLoaded(language_)) || (a == acii::kRoman && language_ == 0)) {
          // A language of the Devanagari script reads in the default one; the
          // letters of another script are not Devanagari letters.
          if (a >= 0x43 && a <= 0x4B) foreign_ = language_;
          language_ = DefaultLanguage();
        }
        ChangeLanguage(language_);
        if (a == acii::kRoman) {
          int script = GetScript(a);
          if (manager && manager->IsScriptLoaded(script)) ChangeScript(script);
        }
        languageOn_ = true;
      }
      break;
  }
  FLT_LOG(Log(), "CACIIImport::ChangeAttributes over");
}
