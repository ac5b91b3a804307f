// The conversion API as an outside program binds it: the staged library
// loaded by path with dlopen, every export looked up by name with the pointer
// types of the staged header.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qexcnvapi.h"

namespace qextest {

#define QEXTEST_EXPORTS(X)                                                                              \
  X(QEXIscii2FC) X(QEXFC2Iscii) X(QEXIscii2Unicode) X(QEXUnicode2Iscii) X(QEXUnicode2UTF8)             \
  X(QEXUTF82Unicode) X(QEXFC2Unicode) X(QEXUnicode2FC) X(QEXPCISCII2ISCII) X(QEXISCII2PCISCII)        \
  X(QEX7BITISCII2ISCII) X(QEXISCII27BITISCII) X(QEXPhonetic2Iscii) X(QEXIscii2Phonetic)                \
  X(QEXIscii2Html) X(QEXIscii2HtmlEx) X(QEXIscii2RTF) X(QEXIscii2RTFEx)

struct Api {
  void* module = nullptr;
#define QEXTEST_FIELD(name) name##Proc name = nullptr, name##Ptr = nullptr;
  QEXTEST_EXPORTS(QEXTEST_FIELD)
#undef QEXTEST_FIELD
  QEXCnvApiInitProc QEXCnvApiInit = nullptr;
  QEXCnvApiInitLogProc QEXCnvApiInitLog = nullptr;
  QEXUnInitProc QEXUnInit = nullptr;
  QEXGetLanguageProc QEXGetLanguage = nullptr;
  QEXGetLanguageNameProc QEXGetLanguageName = nullptr;

  // Every export must be there.
  void Load(const std::string& path) {
    module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    std::vector<std::string> missing;
    auto bind = [&](auto& field, const std::string& name) {
      field = reinterpret_cast<std::remove_reference_t<decltype(field)>>(dlsym(module, name.c_str()));
      if (!field) missing.push_back(name);
    };
#define QEXTEST_BIND(name) bind(name, #name), bind(name##Ptr, #name "Ptr");
    QEXTEST_EXPORTS(QEXTEST_BIND)
#undef QEXTEST_BIND
    bind(QEXCnvApiInit, "QEXCnvApiInit");
    bind(QEXCnvApiInitLog, "QEXCnvApiInitLog");
    bind(QEXUnInit, "QEXUnInit");
    bind(QEXGetLanguage, "QEXGetLanguage");
    bind(QEXGetLanguageName, "QEXGetLanguageName");
    ASSERT_TRUE(missing.empty()) << "missing export " << missing.front();
  }
  void Unload() {
    if (module) dlclose(module);
    module = nullptr;
  }
};

inline const std::string kStagedLibrary = std::string(VORPEL_STAGE_DIR) + "/suite/qexcnvapi.so";

// A suite over the staged library, bound once for the suite and let go after
// it; `api` is the binding its tests and their helpers share.
template <Api& api>
class StagedLibrarySuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { api.Load(kStagedLibrary); }
  static void TearDownTestSuite() {
    api.QEXUnInit();
    api.Unload();
  }
  void SetUp() override { ASSERT_NE(api.module, nullptr); }
};

}  // namespace qextest
