// The staged HTML filter, loaded by its Windows name, with an import into a
// recording sink.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conv_lsm.h"
#include "filter_library.h"
#include "recording_sink.h"
#include "temp_root.h"

namespace filtertest {

// The calls every HTML import starts with: language 0, the default face, size 3
// (12 points, in twips) and black.
inline const std::vector<std::string> kHtmlDefaults = {"attr:1110,0", "font:Times New Roman", "attr:1100,240",
                                                       "attr:1103,0"};

class HtmlFilter : public testsupport::TempRoot {
 protected:
  static void SetUpTestSuite() {
    lib_.Load(VORPEL_STAGE_DIR "/suite/filters/FLTWEAVE.DLL");
    ASSERT_NE(lib_.module, nullptr);
  }
  static void TearDownTestSuite() { lib_.Unload(); }

  struct Result {
    std::vector<std::string> calls;  // without the default calls at the start
    std::string error;               // the import exception's text, if any
    unsigned long count = 0;
  };

  Result Run(IImportBase* in, RecordingSink& sink) {
    Result r;
    if (!in) return r;
    if (!in->InitImport(&lsm_, 1, 0, &sink)) {
      r.error = "the source cannot be opened";
      lib_.DestroyImport(in);
      return r;
    }
    try {
      in->Go();
    } catch (const CFilterException& e) {
      r.error = e.what();
    }
    in->UnInitImport(&r.count);
    lib_.DestroyImport(in);
    r.calls = sink.Joined();
    if (r.calls.size() >= kHtmlDefaults.size() &&
        std::equal(kHtmlDefaults.begin(), kHtmlDefaults.end(), r.calls.begin()))
      r.calls.erase(r.calls.begin(), r.calls.begin() + static_cast<long>(kHtmlDefaults.size()));
    return r;
  }

  Result Import(const std::string& bytes) {
    RecordingSink sink;
    return Run(lib_.CreateMemImport(bytes.data(), bytes.size()), sink);
  }

  Result ImportFile(const std::string& path) {
    RecordingSink sink;
    return Run(lib_.CreateImport(path.c_str()), sink);
  }

  static FilterLibrary lib_;
  ConvLSM lsm_;
};

inline FilterLibrary HtmlFilter::lib_;

}  // namespace filtertest
