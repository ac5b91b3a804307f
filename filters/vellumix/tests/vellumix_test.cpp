// Vellumix over a suite of its own: the staged ACII filter, test filters of
// priority 4, a plain-text filter and a library that is no filter.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "filters/import_export_manager.h"
#include "platform/dialog.h"
#include "platform/module.h"
#include "recording_log.h"
#include "stub_lsm.h"
#include "temp_root.h"

namespace {

namespace fs = std::filesystem;

// Both folders end in a slash because file names are appended to them directly.
const std::string kStage = VORPEL_STAGE_DIR "/suite/";
const std::string kTests = TEST_FILTERS "/";

typedef void (*TestFilterCountsProc)(int*, int*, int*);

// Each test first lays out a suite in its temporary root with Suite, then calls Manager to load
// that copy and fill the filter table. TearDown undoes this in reverse.
class Vellumix : public testsupport::TempRoot {
 protected:
  // Lays out a suite folder: vellumix beside "filters" with the given libraries.
  void Suite(const std::vector<std::string>& filters) {
    // The filters folder is made even for an empty list, so a suite without filters still has one.
    // The copies below throw if a file is already there, so a second Suite in one test needs the
    // old folder removed first.
    fs::create_directories(Path("suite/filters"));
    fs::copy_file(kStage + "vellumix.so", Path("suite/vellumix.so"));
    for (const std::string& f : filters) {
      std::string from = f == "fltlorn.so" ? kStage + "filters/" + f : kTests + f;
      fs::copy_file(from, Path("suite/filters/" + f));
    }
  }
  // Loads the copy of vellumix by its Windows name and makes a manager.
  tagIImportExportManager* Manager(bool load = true) {
    // GetImportExportMgr takes its folder from the path of the loaded module, so loading the copy
    // rather than the staged library is what points the manager at this test's filters.
    module_ = LoadLibraryA((Path("suite") + "/VELLUMIX.DLL").c_str());
    EXPECT_NE(module_, nullptr);
    if (!module_) return nullptr;
    auto get = platform::GetProc<GetImportExportMgrProc>(module_, "GetImportExportMgr");
    destroy_ = platform::GetProc<DestroyImportExportMgrProc>(module_, "DestroyImportExportMgr");
    EXPECT_TRUE(get && destroy_);
    manager_ = get ? get() : nullptr;
    if (manager_ && load) manager_->LoadFilters();
    return manager_;
  }
  void TearDown() override {
    // The manager goes first because its code, destructor included, lives in the library freed
    // next.
    if (manager_) {
      EXPECT_EQ(destroy_(manager_), 1);
    }
    if (module_) FreeLibrary(module_);
    TempRoot::TearDown();
  }
  std::string File(const std::string& name, const std::string& bytes) {
    testsupport::WriteText(Path(name), bytes);
    return Path(name);
  }
  // What a loaded test filter counted: made, destroyed, foreign.
  std::vector<int> Counts(const std::string& filter) {
    // Looks up the library already loaded instead of loading it, so the counters are those of the
    // instance the manager uses. Call it while the manager still holds its filters.
    HMODULE m = GetModuleHandleA((Path("suite/filters/") + filter).c_str());
    EXPECT_NE(m, nullptr) << filter;
    if (!m) return {};
    auto counts = platform::GetProc<TestFilterCountsProc>(m, "TestFilterCounts");
    int a = 0, b = 0, c = 0;
    counts(&a, &b, &c);
    return {a, b, c};
  }

  HMODULE module_ = nullptr;
  DestroyImportExportMgrProc destroy_ = nullptr;
  tagIImportExportManager* manager_ = nullptr;
  filtertest::StubLSM lsm_;
};

// Taken in this order, with fltnot.so skipped, ACII comes first, Test A goes in front of it, Test
// B in front of both, and the text filter last. With ids from 2 that gives B 2, A 3, ACII 4 and
// text 5, the numbers used throughout these tests.
const std::vector<std::string> kFull = {"fltlorn.so", "fltnot.so", "fltp4a.so", "fltp4b.so", "flttext.so"};

// The user value carries a pointer to the vector, which needs a long as wide as a pointer.
int Collect(const char* format, const char* extension, const unsigned& id, long user) {
  auto* out = reinterpret_cast<std::vector<std::string>*>(user);
  out->push_back(std::to_string(id) + " " + format + " " + extension);
  return 1;
}

TEST_F(Vellumix, TableOrderAndIds) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->IsFiltersPresent(), 1);
  std::vector<std::string> imports, exports;
  EXPECT_EQ(m->EnumImportFilters(Collect, reinterpret_cast<long>(&imports)), 1);
  EXPECT_EQ(m->EnumExportFilters(Collect, reinterpret_cast<long>(&exports)), 1);
  // Priority 4 goes first, the later found before the earlier; the rest keep
  // their order; the library that is no filter is left out.
  EXPECT_EQ(imports, (std::vector<std::string>{"2 Test B (*.tpb) *.tpb", "3 Test A (*.tpa) *.tpa",
                                               "4 ACII Documents (*.aci) *.aci", "5 Text Files (*.txt) *.txt"}));
  EXPECT_EQ(exports, (std::vector<std::string>{"2 Test B (*.tpb) *.tpb", "3 Test A (*.tpa) *.tpa",
                                               "4 ACII Documents (*.aci) *.aci"}));
  unsigned four = 4;
  EXPECT_STREQ(m->GetFilterFormat(four), "ACII Documents (*.aci)");
  EXPECT_STREQ(m->GetFilterExtension(2), "*.tpb");
  EXPECT_EQ(m->GetFilterCaps(4), 2u);
  // The lookup here is by clip code, not by id: ACII answers to 0 and the text filter to 3, while
  // no library has code 2, so the result is 0.
  EXPECT_EQ(m->GetFilterID(0), 4u);
  EXPECT_EQ(m->GetFilterID(3), 5u);
  EXPECT_EQ(m->GetFilterID(2), 0u);
  EXPECT_EQ(m->IsFilterPresent(0), 1);
  // GetFilterID finds code 3 above, yet this call answers 0, because presence here also asks for
  // export.
  EXPECT_EQ(m->IsFilterPresent(3), 0) << "the text filter cannot export";
  EXPECT_EQ(m->CanExport(5), 0);
  EXPECT_EQ(m->CanImport(5), 1);
  // The last id is 5, so 6 is the first one past the table.
  EXPECT_EQ(m->CanImport(6), 0);
  EXPECT_EQ(m->GetExportFilterID("*.aci"), 4u);
  EXPECT_EQ(m->GetExportFilterID("*.ACI"), 0u) << "case counts";
  EXPECT_STREQ(m->GetMailMessage(3), "test mail Test A (*.tpa)");
  EXPECT_EQ(m->GetMailMessage(9), nullptr);
  EXPECT_EQ(m->GetFilterFormat(unsigned{0}), nullptr);
  m->SetCurrentFilter(3);
  EXPECT_EQ(m->GetCurrentFilter(), 3);
  EXPECT_EQ(m->LoadFilters(), 1) << "a second call keeps the table";
  imports.clear();
  m->EnumImportFilters(Collect, reinterpret_cast<long>(&imports));
  EXPECT_EQ(imports.size(), 4u);
}

// A priority-4 filter that accepts ends the search, but an acceptance by ACII can still be
// overruled by a later filter. The ids depend on the suite: with only Test A and the text filter,
// A is 2 and text is 3. The rows with a byte order mark have no taker, so they reach the
// plain-text fallback, or 0 without one.
TEST_F(Vellumix, ImportFilterForAFile) {
  struct Case {
    const char* what;
    std::vector<std::string> suite;
    std::string bytes;
    unsigned id;
  } cases[] = {
      {"a priority-4 filter accepts", kFull, "P4A text", 3},
      {"ACII and a later filter accept: the later one", kFull, "TXT text", 5},
      {"ACII alone, with a full ACII filter", kFull, "hello", 4},
      {"nothing accepts: the plain-text filter", kFull, "\xEF\xBB\xBFhello", 5},
      {"nothing accepts and no plain-text filter", {"fltlorn.so", "fltp4a.so"}, "\xEF\xBB\xBFhello", 0},
      {"no ACII filter: the plain-text filter", {"fltp4a.so", "flttext.so"}, "hello", 3},
      {"no filters at all", {}, "hello", 0},
  };
  for (const Case& c : cases) {
    fs::remove_all(Path("suite"));
    Suite(c.suite);
    tagIImportExportManager* m = Manager();
    std::string file = File("doc.x", c.bytes);
    ASSERT_NE(m, nullptr) << c.what;
    EXPECT_EQ(m->GetImportFilterID(nullptr, &lsm_, file.c_str()), c.id) << c.what;
    IImportBase* in = m->CreateImportFilterForFile(nullptr, &lsm_, file.c_str());
    // Both calls must agree: an object comes back exactly when the id is not 0. In the rows with
    // id 0 the destroy call below gets null and has to accept it.
    EXPECT_EQ(in != nullptr, c.id != 0) << c.what;
    m->DestroyImportFilter(in);
    // Each round unloads everything, so the next one loads its own suite afresh. The cleared
    // pointers keep TearDown from destroying the last manager a second time.
    destroy_(manager_);
    manager_ = nullptr;
    FreeLibrary(module_);
    module_ = nullptr;
  }
}

TEST_F(Vellumix, GetImportFilterIDLogs) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  testsupport::RecordingLog log;
  m->GetImportFilterID(&log, &lsm_, File("a.x", "P4A").c_str());
  ASSERT_GE(log.lines.size(), 6u);
  EXPECT_TRUE(log.Has("CImportExportMgr::GetImportFilterID:Function started"));
  // Five libraries lie in the folder, but the one that is no filter is not counted.
  EXPECT_TRUE(log.Has("CImportExportMgr::GetImportFilterID:Number of filters 4"));
  EXPECT_TRUE(log.Has("CImportExportMgr::GetImportFilterID: Ele.m_szFormat Test A (*.tpa)"));
  // Test B is asked first and declines, then Test A accepts, so ACII, next in the table, is never
  // reached.
  EXPECT_FALSE(log.Has("Ele.m_szFormat ACII")) << "the walk stops at the first acceptance";
  EXPECT_TRUE(log.Has("CImportExportMgr::GetImportFilterID:Function over"));
}

TEST_F(Vellumix, OpenFilterString) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  const std::string expected =
      "Test B (*.tpb)|*.tpb|Test A (*.tpa)|*.tpa|ACII Documents (*.aci)|*.aci|Text Files (*.txt)|*.txt|"
      "All Files (*.*)|*.*||";
  // One byte for the terminator and 8 guard bytes of '#' that show a write past the given size.
  std::vector<char> buffer(expected.size() + 1 + 8, '#');
  // The function appends to the text it finds, so the buffer has to start as an empty string.
  buffer[0] = 0;
  ASSERT_EQ(m->GetOpenFilterString(buffer.data(), static_cast<unsigned>(expected.size() + 1)), 1);
  EXPECT_EQ(std::string(buffer.data()), expected);

  // One byte short: 0, and every byte of the buffer zero, none beyond it.
  std::fill(buffer.begin(), buffer.end(), '#');
  buffer[0] = 0;
  ASSERT_EQ(m->GetOpenFilterString(buffer.data(), static_cast<unsigned>(expected.size())), 0);
  EXPECT_EQ(std::string(buffer.data(), expected.size()), std::string(expected.size(), '\0'));
  // The 9 bytes are the one withheld from the call plus the 8 guard bytes.
  EXPECT_EQ(std::string(buffer.data() + expected.size(), 9), std::string(9, '#'));

  // Text already in the buffer is kept and appended to.
  std::string prefix = "Mine|*.m|";
  std::vector<char> longer(prefix.size() + expected.size() + 1);
  std::copy(prefix.begin(), prefix.end(), longer.begin());
  // The size passed is that of the whole buffer, including the part the prefix already fills.
  ASSERT_EQ(m->GetOpenFilterString(longer.data(), static_cast<unsigned>(longer.size())), 1);
  EXPECT_EQ(std::string(longer.data()), prefix + expected);
  EXPECT_EQ(m->GetOpenFilterString(nullptr, 100), 0);
}

TEST_F(Vellumix, ObjectsGoBackToTheLibraryThatMadeThem) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  testsupport::RecordingLog log;
  IImportBase* a = m->CreateImportFilter(&log, "x", 3);
  IExport* b = m->CreateExportFilter(nullptr, "y", 2);
  ASSERT_TRUE(a && b);
  EXPECT_TRUE(log.Has("CImportExportMgr::CreateImportFilter: calling SetLog function of the IImportBase class"));
  // Destroyed in the order they were made, not the reverse.
  m->DestroyImportFilter(a);
  m->DestroyExportFilter(b);
  // Counts are made, destroyed, foreign. Had the manager used the library of the latest create for
  // both, Test A's object would have gone to Test B, leaving {1, 0, 0} here and a foreign count of
  // 1 there.
  EXPECT_EQ(Counts("fltp4a.so"), (std::vector<int>{1, 1, 0}));
  EXPECT_EQ(Counts("fltp4b.so"), (std::vector<int>{1, 1, 0}));
  // 0 and -5 are below the range, 1 is the native format, which has no library, and 6 is past the
  // end.
  for (int bad : {0, 1, -5, 6}) EXPECT_EQ(m->CreateImportFilter(nullptr, "x", bad), nullptr) << bad;
  EXPECT_EQ(m->CreateExportFilter(nullptr, "x", 5), nullptr) << "the text filter cannot export";
  m->DestroyImportFilter(nullptr);
  m->DestroyExportFilter(nullptr);
}

TEST_F(Vellumix, MemoryObjectsByFormatCode) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  const char data[] = "ab";
  IImportBase* in = m->CreateMemImport(nullptr, 0, data, 2);
  ASSERT_NE(in, nullptr);
  m->DestroyImportFilter(in);
  char* text = nullptr;
  EXPECT_EQ(m->CreateMemTextExport(nullptr, 2, &text), nullptr) << "no HTML filter here";
  // Test A declares clip code 7 and exports CreateMemImport, yet a memory import by that code is
  // expected to be refused.
  EXPECT_EQ(m->CreateMemImport(nullptr, 7, data, 2), nullptr);
  IImportBase* plain = m->CreateMemImport(nullptr, 3, data, 2);
  ASSERT_NE(plain, nullptr) << "code 3 is the plain-text filter";
  m->DestroyImportFilter(plain);
  EXPECT_EQ(Counts("flttext.so"), (std::vector<int>{1, 1, 0}));
  void* handle = nullptr;
  IExport* out = m->CreateMemExport(nullptr, 0, &handle);
  ASSERT_NE(out, nullptr);
  m->DestroyExportFilter(out);
}

TEST_F(Vellumix, EmptyTableAndNativeFormat) {
  Suite({});
  tagIImportExportManager* m = Manager();
  EXPECT_EQ(m->LoadFilters(), 0);
  EXPECT_EQ(m->IsFiltersPresent(), 0);
  // Id 1 is the native format, which can be read and written even with an empty table. Id 2 would
  // be the first library.
  EXPECT_EQ(m->CanImport(1), 1);
  EXPECT_EQ(m->CanExport(1), 1);
  EXPECT_EQ(m->CanImport(2), 0);
  std::vector<std::string> seen;
  EXPECT_EQ(m->EnumImportFilters(Collect, reinterpret_cast<long>(&seen)), 0);
  EXPECT_TRUE(seen.empty());
  char buffer[64] = {};
  ASSERT_EQ(m->GetOpenFilterString(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "All Files (*.*)|*.*||");
}

TEST_F(Vellumix, SaveWarnings) {
  Suite(kFull);
  tagIImportExportManager* m = Manager();
  // The record of shown boxes outlives a single call, so it is emptied before anything is counted.
  platform::ClearMessageBoxes();
  EXPECT_EQ(m->AskUserToContinueSaving(3, "a.tpa"), 1) << "caps 3 loses nothing";
  EXPECT_TRUE(platform::MessageBoxesShown().empty());

  platform::QueueMessageBoxAnswer(IDNO);
  // ACII has caps 2 and is warned about graphics, while Test B has caps 1 and is warned about text
  // formatting. Caps 3 covers both, hence no box above.
  EXPECT_EQ(m->AskUserToContinueSaving(4, "C:\\d.aci"), 0);
  platform::QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(m->AskUserToContinueSaving(2, "e.tpb"), 1);
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 2u);
  // The whole text is compared, so any change to its wording or spacing fails here.
  EXPECT_EQ(boxes[0].text,
            "Graphicsinformation will be lost if you save as ACII Documents (*.aci)format.\nTo preserve the "
            "formatting,click on NO and select the native format from the file save dialog before saving.\n\n"
            "Continue saving fileC:\\d.aci?");
  EXPECT_EQ(boxes[0].caption, "Export Document");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(boxes[1].text.substr(0, 26), "Text formatinginformation ");

  platform::ClearMessageBoxes();
  // No answer is queued, so the box falls back on its default button, the second one, which is No.
  EXPECT_EQ(m->TellUserAboutTextFilter(5, "x"), 0) << "No is the default";
  platform::QueueMessageBoxAnswer(IDYES);
  EXPECT_EQ(m->TellUserAboutTextFilter(5, "x"), 1);
  boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text,
            "Saving as text will cause loss of formatting information such as Bold, etc. and graphics.\n"
            "Continue Saving?");
  EXPECT_EQ(boxes[0].type, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

// Only libraries that lie in the filters folder are loaded; the skipped ones are
// noted in Vellumix's log when its log settings switch it on.
TEST_F(Vellumix, DiscoveryStaysInTheFiltersFolder) {
  Suite({"fltlorn.so", "fltnot.so"});
  fs::create_directories(Path("outside"));
  // The new name differs from any library in the suite, so the handle lookup at the end can only
  // find this copy. The link to it has a fitting filter name and lies in the right folder, and
  // only its target is outside.
  fs::copy_file(kTests + "fltp4a.so", Path("outside/fltp4c.so"));
  fs::create_symlink(Path("outside/fltp4c.so"), Path("suite/filters/fltlink.so"));
  fs::create_directories(Path("logs"));
  // Both settings files must be in place before Manager runs, since the skipped libraries are
  // noted during LoadFilters.
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[Paths]\r\nLogs=" + Path("logs") + "\\\r\n");
  testsupport::WriteText(Path("logs/VellumixLog.ini"), "[LOGGING]\r\nbLog=1\r\n");
  tagIImportExportManager* m = Manager();
  std::vector<std::string> seen;
  m->EnumImportFilters(Collect, reinterpret_cast<long>(&seen));
  EXPECT_EQ(seen, (std::vector<std::string>{"2 ACII Documents (*.aci) *.aci"}));
  // Being absent from the table is not enough: a null handle shows that the linked library was not
  // left loaded either.
  EXPECT_EQ(GetModuleHandleA(Path("outside/fltp4c.so").c_str()), nullptr);
  std::string log = testsupport::ReadText(Path("logs/Vellumix.log"));
  EXPECT_NE(log.find("fltnot.so is not a filter library"), std::string::npos) << log;
  EXPECT_NE(log.find("fltlink.so lies outside the filters folder"), std::string::npos) << log;
}

}  // namespace
