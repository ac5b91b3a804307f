// The staged ACII filter, loaded by its Windows name, with helpers that run an
// import into a recording sink and an export into a file.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "filter_library.h"
#include "recording_sink.h"
#include "stub_lsm.h"
#include "temp_root.h"

namespace filtertest {

class AciiFilter : public testsupport::TempRoot {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(lib_.Load(VORPEL_STAGE_DIR "/suite/filters/FLTLORN.DLL")); }
  static void TearDownTestSuite() { lib_.Unload(); }

  // Imports bytes from memory; the sink starts in sinkLanguage.
  std::vector<std::string> Import(const std::string& bytes, int defaultLanguage = 1, BOOL reset = 0,
                                  int sinkLanguage = 0) {
    RecordingSink sink;
    sink.current = sink.applied = sinkLanguage;
    IImportBase* in = lib_.CreateMemImport(bytes.data(), bytes.size());
    EXPECT_NE(in, nullptr);
    if (!in) return {};
    EXPECT_EQ(in->InitImport(&lsm_, defaultLanguage, reset, &sink), 1);
    EXPECT_EQ(in->Go(), 0);
    unsigned long count = 12345;
    EXPECT_EQ(in->UnInitImport(&count), 1);
    lastCount_ = count;
    lib_.DestroyImport(in);
    return sink.Joined();
  }

  // Runs the writer operations on a file export and answers the file's bytes.
  std::string Export(const std::function<void(IExport*)>& write) {
    std::string path = Path("out.aci");
    IExport* out = lib_.CreateExport(path.c_str());
    EXPECT_NE(out, nullptr);
    if (!out) return {};
    _tagFILEOPEN_INFO info = {1, EC_8BIT, 2, 0, 0};
    EXPECT_EQ(out->InitExport(&info, &lsm_), 1);
    write(out);
    EXPECT_EQ(out->UnInitExport(0), 1);
    lib_.DestroyExport(out);
    return testsupport::ReadText(path);
  }

  static FilterLibrary lib_;
  StubLSM lsm_;
  unsigned long lastCount_ = 0;
};

inline FilterLibrary AciiFilter::lib_;

}  // namespace filtertest
