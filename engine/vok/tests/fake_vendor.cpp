// A vendor library for the manager's tests. Copies of it under several names
// act as several vendors: each reads "<its name>.ini" beside it, section
// [FAKE], for what it serves, and appends what happens to it to "trace.txt"
// in the same folder, so a test can see which vendor made and destroyed what.
//
//   scripts=2,0      script ids it creates ("all": every id)
//   languages=1,0    language ids it creates ("all": every id)
//   fonts=FontA,B    the fonts its script objects own
//   flag=1           what OwnsFont leaves in its flag
//   mark=A           the script mark character
//   width=1          font-code bytes per ISCII byte
//   spell=1          whether CreateSpellCheck makes a checker
//   run=1            whether its SC2FCText export converts whole texts (it
//                    writes "<run:" the text ">" and traces the script id)
//
// Built with FAKE_PARTIAL it lacks DestroyLanguage and is no vendor.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "common/log_message.h"
#include "engine/vendor.h"
#include "platform/api.h"
#include "platform/module.h"
#include "platform/profile.h"

namespace {

// Each loaded copy of the library has its own g_module. DllMain sets it, and ModulePath fills it
// in if it is asked before that.
HMODULE g_module = nullptr;

// Looks the module up by the address of this very function, so each copy finds its own file
// although all copies hold the same code.
std::string ModulePath() {
  if (!g_module) g_module = platform::ModuleFromAddress(reinterpret_cast<const void*>(&ModulePath));
  char path[MAX_PATH] = {};
  GetModuleFileNameA(g_module, path, sizeof path);
  return path;
}

// Keeps the trailing slash, so callers append file names directly. Without a '/' in the path, npos
// + 1 wraps to 0 and the folder is empty, which means the current directory.
std::string Folder() {
  std::string path = ModulePath();
  return path.substr(0, path.find_last_of('/') + 1);
}

// Cuts the file name at its first dot: ".../ind.so" gives "ind", which names both the ini file and
// the vendor in the trace.
std::string Name() {
  std::string path = ModulePath();
  std::string file = path.substr(path.find_last_of('/') + 1);
  return file.substr(0, file.find('.'));
}

// Nothing is cached here: each call asks for the ini value again, so a test can rewrite the
// settings while the library stays loaded. Values are limited to 255 characters by the buffer.
std::string Setting(const char* key, const char* fallback = "") {
  char value[256] = {};
  GetPrivateProfileStringA("FAKE", key, fallback, value, sizeof value, (Folder() + Name() + ".ini").c_str());
  return value;
}

// With "2,0", id 0 matches the second item. Empty items are skipped because atoi would read them
// as 0 and wrongly serve id 0; a missing key therefore serves nothing.
bool Serves(const char* key, int id) {
  std::string list = Setting(key);
  if (list == "all") return true;
  std::stringstream in(list);
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty() && std::atoi(item.c_str()) == id) return true;
  return false;
}

// Opens, appends and closes for each line, so that lines from several vendors stay in the order of
// their events and are in the file as soon as the call returns. If the file can't be opened the
// line is dropped silently.
void Trace(const std::string& line) {
  if (FILE* f = std::fopen((Folder() + "trace.txt").c_str(), "a")) {
    std::fprintf(f, "%s %s\n", Name().c_str(), line.c_str());
    std::fclose(f);
  }
}

// Fonts, flag and mark are read once, in the constructor, so a change to them in the ini shows
// only in objects created afterwards. Only the width is read later, at each conversion.
class FakeScript : public CScript {
 public:
  explicit FakeScript(int id) : id_(id), creator_(Name()) {
    std::stringstream in(Setting("fonts"));
    std::string font;
    while (std::getline(in, font, ',')) fonts_.push_back(font);
    flag_ = std::atoi(Setting("flag", "0").c_str());
    // Index 0 is valid even for an empty std::string, where it gives '\0'.
    mark_ = Setting("mark", "?")[0];
    // Vendor "ind" and script 2 give "ind-2", so the font text alone tells a test which vendor's
    // object, and for which script, has answered.
    defaultFont_ = creator_ + "-" + std::to_string(id);
  }
  int Init(ILogMessage*, const CSmartString&) override { return 1; }
  // The flag is written whether or not the font is owned. Names must match exactly, including
  // case, and a null font is owned by nobody.
  int OwnsFont(const char* font, int* flag) override {
    if (flag) *flag = flag_;
    for (const auto& f : fonts_)
      if (font && f == font) return 1;
    return 0;
  }
  int GetScriptFontFlag() override { return 1; }
  // The terminator counts as blank too, not just the white space characters.
  int IsBlankChar(char ch) override { return ch == 0 || ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r'; }
  char GetScriptMarkChar() override { return mark_; }
  char GetScriptSpaceChar() override { return ' '; }
  int IsILScript() override { return id_ != 0; }
  // One byte per syllable, repeated `width` times (read at each call, so a
  // test can change it); a word start is marked '^'.
  void SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag, int mode,
                     const char*) override {
    // The word-start mark counts in outputLength: 'a' with mode 1 and width 1 gives "^a" and
    // length 2. An empty source yields at most the mark, yet consumed is still 1.
    std::string out = mode == 1 ? "^" : "";
    int width = std::atoi(Setting("width", "1").c_str());
    if (source[0]) out += std::string(static_cast<size_t>(width), source[0]);
    // The buffer must hold the mark, `width` bytes and the terminator, since this interface passes
    // no output size.
    std::strcpy(output, out.c_str());
    *consumed = 1;
    *outputLength = static_cast<int>(out.size());
    *flag = 1;
  }
  // Copies the bytes unchanged and cuts them to leave room for the terminator: "abc" into 3 bytes
  // gives "ab". outputSize must be at least 1.
  void FC2SC(const char* source, int length, char* output, int outputSize, const char*) override {
    int n = length < outputSize - 1 ? length : outputSize - 1;
    std::memcpy(output, source, static_cast<size_t>(n));
    output[n] = '\0';
  }
  const char* GetDefaultFont() override { return defaultFont_.c_str(); }
  const char* GetDefaultUIFont() override { return defaultFont_.c_str(); }
  // Differs by script, so that a test can recognise the object asked: script 2 answers 12.
  float GetDefaultFontSize() override { return 10.0f + static_cast<float>(id_); }
  float GetDefaultUIFontSize() override { return 8.0f; }
  char GetSampleChar(const char*) override { return 'S'; }
  int HasReverseConverter() override { return 1; }
  float GetFontSizeRatio() override { return 0.5f; }
  void MapFontName(const char* name, char* output) override { std::sprintf(output, "mapped-%s", name); }
  int GetVendor() override { return vendor_; }
  void SetVendor(int value) override { vendor_ = value; }
  void AddExtraFont(const char* font) override { fonts_.push_back(font); }
  void Notify() override { Trace("Notify " + std::to_string(id_)); }

  // Public because the exported functions read both after casting back from CScript: the id for
  // the trace, the creator for the ownership check.
  int id_;
  std::string creator_;

 private:
  std::vector<std::string> fonts_;
  int flag_ = 0;
  char mark_ = '?';
  int vendor_ = 0;
  std::string defaultFont_;
};

// Indexed by language id; the bound of 14 in FakeLanguage::GetLanguageName must follow the number
// of entries.
const char* const kNames[] = {"English",   "Hindi",    "Marathi", "Bengali",  "Tamil",
                              "Telugu",    "Assamese", "Oriya",   "Kannada",  "Malayalam",
                              "Gujarati",  "Punjabi",  "Sanskrit", "Arabic"};

class FakeLanguage : public CLanguage {
 public:
  // Members are initialised in the order of their declaration, so creator_ must stay declared
  // before data_, which is built from it.
  explicit FakeLanguage(int id) : id_(id), creator_(Name()), data_("data-" + creator_) {}
  const char* GetLanguageData() override { return data_.c_str(); }
  int Init(ILogMessage*, const CSmartString&) override { return 1; }
  // Turns the key index into a letter counted from 'a', so index 2 gives "c". The final assignment
  // sets the length and the return value together.
  int KeyboardStep(int, int keyIndex, unsigned, int, char* output, int* outputLength) override {
    output[0] = static_cast<char>('a' + keyIndex);
    output[1] = '\0';
    return *outputLength = 1;
  }
  // Key code 'k' with repeat 3 gives "kkk"; output must hold repeat + 1 bytes.
  void KC2LC(int, int keyCode, unsigned repeat, int, int, char* output, int* outputLength) override {
    std::string out(repeat, static_cast<char>(keyCode));
    std::strcpy(output, out.c_str());
    *outputLength = static_cast<int>(out.size());
  }
  int IsSameChar(char a, char b, int) override { return a == b; }
  // Both ends are included: first 1 and last 3 of "abcdef" give "bcd" and the return value 3.
  int SC2LCRange(int, const char* text, int first, int last, char* output) override {
    std::string out(text + first, text + last + 1);
    std::strcpy(output, out.c_str());
    return static_cast<int>(out.size());
  }
  int SC2LC(int, const char* text, char* output) override {
    std::strcpy(output, text);
    return static_cast<int>(std::strlen(output));
  }
  int GetLanguageOption() override { return id_ * 10; }
  int GetLanguageOptionFor(char ch) override { return ch == '.'; }
  const char* GetDefaultKeyboardName() override { return "kb0"; }
  // Skips two characters and reads the number after them, so "kb3" gives 3. A name that doesn't
  // start with 'k' gives 0, the same as "kb0".
  int GetKeyboardID(const char* name) override { return name[0] == 'k' ? std::atoi(name + 2) : 0; }
  const char* GetKeyboardName(int keyboardId) override {
    static const char* const names[] = {"kb0", "kb1", "kb2", "kb3"};
    return keyboardId >= 0 && keyboardId < 4 ? names[keyboardId] : nullptr;
  }
  int NeedsLC2SC(int keyboardId) override { return keyboardId == 1; }
  int LC2SC(int, const char* text, char* output) override {
    std::strcpy(output, text);
    return 1;
  }
  int GetKeyboardType(int keyboardId) override { return keyboardId; }
  CKeyboard* GetKeyboardByType(int) override { return nullptr; }
  CKeyboard* GetKeyboard(int) override { return nullptr; }
  const char* GetLanguageName() override { return id_ >= 0 && id_ < 14 ? kNames[id_] : "?"; }
  // Script ids are not language ids throughout: languages 1, 2 and 13 map to scripts 2, 13 and 14,
  // and the rest keep their own number.
  int GetLanguageScript() override {
    switch (id_) {
      case 1: return 2;
      case 2: return 13;
      case 13: return 14;
      default: return id_;
    }
  }
  int GetLanguageID() override { return id_; }
  int IsKeyboardValid(int keyboardId) override { return keyboardId >= 0 && keyboardId < 4; }
  // A callback that returns 0 stops the walk and that 0 is returned; otherwise the result is the
  // callback's answer for the last keyboard.
  int EnumKeyboards(EnumKeyboardsProc callback, void* context) override {
    int result = 0;
    for (int k = 0; k < 4; ++k)
      if (!(result = callback(GetKeyboardName(k), k, context))) break;
    return result;
  }

  int id_;
  std::string creator_;

 private:
  std::string data_;
};

class FakeSpellCheck : public CSpellCheck {
 public:
  explicit FakeSpellCheck(int id) : id_(id), creator_(Name()) {}
  // Folder and file name are joined as they come, so the trace shows whether the caller's folder
  // ended in a separator.
  int SetUserDictionary(const char* folder, const char* fileName) override {
    Trace("SetUserDictionary " + std::string(folder) + fileName);
    return 1;
  }
  int IsLoaded() override { return 1; }
  int Load() override { return 1; }
  int Close() override {
    Trace("Close " + std::to_string(id_));
    return 1;
  }
  // The three word operations return different values, so a caller's result shows which of them
  // was reached.
  int AddWord(const SpellWordEntry*) override { return 1; }
  int ReplaceWord(const SpellWordEntry*) override { return 2; }
  int IgnoreWord(const SpellIgnoreEntry*) override { return 3; }
  // Reports a word that starts with 'x'.
  int CheckWords(const char* text, int start, int, SpellCheckResult* result) override {
    result->status = text[start] == 'x' ? 1 : 0;
    return 1;
  }

  int id_;
  std::string creator_;
};

// Objects must come back to the library that made them.
std::string Owner(const std::string& creator) { return creator == Name() ? "" : " WRONG"; }

}  // namespace

// The module is stored before the first Trace, which needs it to find the folder and the vendor
// name. Any reason other than process attach is traced as "unload".
extern "C" VORPEL_EXPORT BOOL DllMain(HMODULE module, DWORD reason, void*) {
  g_module = module;
  Trace(reason == DLL_PROCESS_ATTACH ? "load" : "unload");
  return TRUE;
}

// A refused id returns before Trace, so the trace lists only scripts that were really created.
extern "C" VORPEL_EXPORT CScript* CreateScript(ILogMessage*, int id) {
  if (!Serves("scripts", id)) return nullptr;
  Trace("CreateScript " + std::to_string(id));
  return new FakeScript(id);
}

// The trace line is written before the delete because it reads the object. A script made by "ind"
// but handed to "eng" leaves "eng DestroyScript 2 WRONG".
extern "C" VORPEL_EXPORT void DestroyScript(CScript* script) {
  auto* s = static_cast<FakeScript*>(script);
  Trace("DestroyScript " + std::to_string(s->id_) + Owner(s->creator_));
  delete s;
}

// Returning 0 declines the text and leaves dst untouched. Otherwise the result is appended, so dst
// must already hold a terminated string.
extern "C" VORPEL_EXPORT int SC2FCText(CScript* script, const char* text, int length, char* dst, const char*) {
  if (Setting("run", "0") != "1") return 0;
  Trace("SC2FCText " + std::to_string(static_cast<FakeScript*>(script)->id_));
  std::strcat(dst, ("<run:" + std::string(text, static_cast<size_t>(length)) + ">").c_str());
  return 1;
}

extern "C" VORPEL_EXPORT CLanguage* CreateLanguage(ILogMessage*, int id) {
  if (!Serves("languages", id)) return nullptr;
  Trace("CreateLanguage " + std::to_string(id));
  return new FakeLanguage(id);
}

#ifndef FAKE_PARTIAL
extern "C" VORPEL_EXPORT void DestroyLanguage(CLanguage* language) {
  auto* l = static_cast<FakeLanguage*>(language);
  Trace("DestroyLanguage " + std::to_string(l->id_) + Owner(l->creator_));
  delete l;
}
#endif

// Unlike scripts and languages there is no list of ids: with spell=1 a checker is made for
// whatever id is asked.
extern "C" VORPEL_EXPORT CSpellCheck* CreateSpellCheck(int id) {
  if (Setting("spell", "0") != "1") return nullptr;
  Trace("CreateSpellCheck " + std::to_string(id));
  return new FakeSpellCheck(id);
}

extern "C" VORPEL_EXPORT void DestroySpellCheck(CSpellCheck* checker) {
  auto* c = static_cast<FakeSpellCheck*>(checker);
  Trace("DestroySpellCheck " + std::to_string(c->id_) + Owner(c->creator_));
  delete c;
}
