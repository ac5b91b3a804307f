#include "eng_script.h"

#include <algorithm>
#include <cstring>

#include "common/ini_file.h"
#include "common/log_message.h"

namespace {
const char* const kEngScriptSource = "EngScript";
}

int CEngScript::Init(ILogMessage* log, const CSmartString& folder) {
  LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init started");
  int success = 0;
  CINIFile ini(log);
  LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init calling CIniFile to open lsm.ini ");
  if (!ini.OpenFile(folder, "lsm.ini")) {
    LOG_TRACE(log, kEngScriptSource, __LINE__,
              "Ostel::CEngScript::Init FAILED call CIniFile:Open to open lsm.ini failed, script path is %s",
              static_cast<const char*>(folder));
  } else {
    defaultFont_ = ini.GetString("FONTINFO", "defaultfont");
    defaultUIFont_ = ini.GetString("FONTINFO", "defaultuifont");
    if (defaultFont_.IsEmpty()) {
      LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init FAILED could not get default font info");
    } else if (defaultUIFont_.IsEmpty()) {
      LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init FAILED could not get defaultui font info");
    } else {
      LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init reading exclude font list from ini");
      for (int n = 1;; ++n) {
        CSmartString key;
        key.Format("excludefont%d", n);
        CSmartString font = ini.GetString("FONTINFO", key);
        if (font.IsEmpty()) break;
        excludeFonts_.strings.emplace_back(static_cast<const char*>(font));
      }
      LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init closing ini file");
      success = 1;
    }
    // Also on failure: an enciphered ini leaves a deciphered copy until closed.
    ini.Close();
  }
  LOG_TRACE(log, kEngScriptSource, __LINE__, "Ostel::CEngScript::Init finished bSuccess = %d", success);
  return success;
}

// English claims every face but the excluded ones. A missing name is no font.
int CEngScript::OwnsFont(const char* font, int* flag) {
  if (flag) *flag = 0;
  if (!font) return 0;
  for (const std::string& excluded : excludeFonts_.strings)
    if (CSmartString(font).CompareNoCase(excluded.c_str()) == 0) return 0;
  return 1;
}

int CEngScript::IsBlankChar(char ch) { return ch == '\0' || std::strchr("\n\r ,.?", ch) != nullptr; }

void CEngScript::SC2FCSyllable(const char* source, char* output, int* consumed, int* outputLength, int* flag,
                               int mode, const char* font) {
  if (flag) *flag = 1;
  if (!source || !output) return;
  output[0] = source[0];
  output[1] = '\0';
  if (consumed) *consumed = 1;
  if (outputLength) *outputLength = 1;
}

// The copy takes the length's bytes of the source (no further than a zero
// among them) and stops at the caller's buffer: at most outputSize - 1 bytes
// and the terminating zero; a buffer of no size is left untouched.
void CEngScript::FC2SC(const char* source, int length, char* output, int outputSize, const char* font) {
  if (!source || !output || outputSize <= 0) return;
  const size_t limit = static_cast<size_t>(length < 0 ? 0 : std::min(length, outputSize - 1));
  size_t n = strnlen(source, limit);
  std::memcpy(output, source, n);
  output[n] = '\0';
}

void CEngScript::MapFontName(const char* name, char* output) {
  if (!output) return;
  if (!name) {
    output[0] = '\0';
    return;
  }
  std::memmove(output, name, std::strlen(name) + 1);
}
