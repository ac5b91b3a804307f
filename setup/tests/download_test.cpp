// The download list, the resumable download with test extraction, copying with
// the installation ini pair, the locking dialog and signed registration.
#include <signal.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include "downloader.h"
#include "get_file_http.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/setupapi.h"
#include "product.h"
#include "setup_support.h"
#include "signature.h"
#include "wait_until.h"

namespace setuptest {
namespace {

// Fixture for a component "spell" installed in a Suite folder below the Windows folder. WriteInf
// describes what the server offers, Build turns that into a download list on disk, and Entries
// reads the list back.
class DownloadTest : public SetupTest {
 protected:
  // Loader() and several checks go through app_, so App("") has to run before any test body.
  void SetUp() override {
    SetupTest::SetUp();
    App("");
    fs::create_directories(Dest());
  }
  // Ends in a separator because the other paths are made by plain joining: Dest() + "spell.inf".
  std::string Dest() const { return Windows() + "/Suite/"; }
  std::string Inf() const { return Dest() + "spell.inf"; }
  std::string Temp() const { return Dest() + "spellTemp/"; }
  // The list's name ends in the component name, the same "spell" that is passed last to
  // WriteDownloadList and DownLoadFiles.
  std::string List() const { return Temp() + "DownloadFileList.ini.spell"; }
  CDownLoader Loader(const std::string& source = "http://h/") const {
    return CDownLoader(source.c_str(), &app_->status(), "spell.inf", Dest().c_str(), "spell.ver");
  }
  // One group "Main" with its cabinet size and files (section, own cabinet size, version).
  void WriteInf(DWORD groupSize, const std::vector<std::tuple<std::string, DWORD, std::string>>& files,
                const std::string& dstDir = "") {
    std::string text = "[SECTION]\r\nSECTION1=Main\r\n[Main]\r\nZipFileName=main.cab\r\nZipSize=" +
                       std::to_string(groupSize) + "\r\nSrcDir=cabs/\r\nDstDir=" + dstDir + "\r\n";
    int n = 1;
    // Two passes over the files are needed: an ini key belongs to the section above it, so all
    // FileN keys must be written before the first file section opens.
    for (auto& f : files) text += "File" + std::to_string(n++) + "=" + std::get<0>(f) + "\r\n";
    // The section name also gives the library and cabinet names: {"A", 300, "2,0,0,0"} writes [A]
    // with FileName=A.so, ZipFileName=A.cab and ZipSize=300.
    for (auto& f : files)
      text += "[" + std::get<0>(f) + "]\r\nFileName=" + std::get<0>(f) + ".so\r\nVersion=" + std::get<2>(f) +
              "\r\nZipFileName=" + std::get<0>(f) + ".cab\r\nZipSize=" + std::to_string(std::get<1>(f)) + "\r\n";
    Write(Inf(), text);
  }
  // Reads File1, File2 and so on up to the first missing number, so a gap in the numbering would
  // hide the entries behind it.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (int n = 1;; ++n) {
      CSmartString name = ReadIni(List().c_str(), "Download", ("File" + std::to_string(n)).c_str());
      if (name.IsEmpty()) return out;
      out.push_back(std::string(name));
    }
  }
  // Runs the group through AddSection and writes the list for version 2,0,0,0. A caller that wants
  // to look at the versions or registers passes its own vector; otherwise a local one carries them
  // from the first call to the second.
  void Build(const char* action, std::vector<VersionRecord>* versions = nullptr,
             std::vector<CSmartString>* registers = nullptr) {
    std::vector<VersionRecord> v;
    std::vector<CSmartString> r;
    CDownLoader loader = Loader();
    loader.AddSection("Main", registers ? *registers : r, versions ? *versions : v, Dest().c_str(), action);
    loader.WriteDownloadList(versions ? *versions : v, Dest().c_str(), "2,0,0,0", registers ? *registers : r, true,
                             "spell");
  }
};

TEST_F(DownloadTest, SmallCabinetsUnderThreeQuartersOfTheGroupOtherwiseTheGroup) {
  struct Case {
    DWORD a, b;
    const char* action;
    std::vector<std::string> entries;
    DWORD group = 1000;
  } cases[] = {
      {300, 400, "DOWNLOAD", {"A.cab", "B.cab"}},
      {350, 400, "DOWNLOAD", {"main.cab"}},
      {300, 400, "OVERWRITE", {"main.cab"}},
      // Three quarters of a group of 60 MB, 45 MB, taken without wrapping
      // (in 32 bits the group's size times 75 passes 4 GB).
      {10000000, 1, "DOWNLOAD", {"A.cab", "B.cab"}, 60000000},
      {40000000, 6000000, "DOWNLOAD", {"main.cab"}, 60000000},
  };
  for (const Case& c : cases) {
    // Starts each case without the earlier list, so that a File2 from a two-cabinet case cannot
    // turn up in the Entries() of a case that lists one.
    fs::remove_all(Temp());
    WriteInf(c.group, {{"A", c.a, "2,0,0,0"}, {"B", c.b, "2,0,0,0"}});
    std::vector<VersionRecord> versions;
    Build(c.action, &versions);
    EXPECT_EQ(Entries(), c.entries) << c.a + c.b << " " << c.action;
    // Each case has two files, so a single entry means that the group's cabinet was chosen and its
    // size is the total; otherwise the total is the sum of both files' cabinets.
    DWORD total = c.entries.size() == 1 ? c.group : c.a + c.b;
    EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "TotalDownloadSize")), std::to_string(total));
    // VersionInfo.ini says which cabinet carries each file; it must agree with the choice made in
    // the list.
    EXPECT_EQ(std::string(ReadIni((Temp() + "VersionInfo.ini").c_str(), "FileInfo", "ZipFileName1")),
              c.entries[0] == "main.cab" ? "main.cab" : "A.cab");
  }
  // These checks read the list left by the last case, the one that took main.cab from the 60 MB
  // group.
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Download", "SrcFile1")), "http://h/cabs/main.cab");
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "ForegroundDownload")), "True");
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "FileDownloadCount")), "0");
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "Version")), "2,0,0,0");
}

// Listed sizes add up without wrapping: two groups of 3 GB make a download of
// 6 GB. A size past 32 bits, or one that is no number, is a malformed list.
TEST_F(DownloadTest, ListedSizesAddWithoutWrapping) {
  // Each size fits in 32 bits but their sum does not: 6000000000 would wrap to 1705032704. A
  // file's own cabinet is as large as its group's, so it is not under three quarters of it and the
  // group's size is what counts.
  std::string group = "ZipSize=3000000000\r\nSrcDir=\r\nDstDir=\r\n";
  Write(Inf(), "[G1]\r\nZipFileName=g1.cab\r\n" + group + "File1=F1\r\n[G2]\r\nZipFileName=g2.cab\r\n" + group +
                   "File1=F2\r\n[F1]\r\nFileName=a.so\r\nVersion=1,0,0,0\r\nZipFileName=a.cab\r\nZipSize=3000000000\r\n"
                   "[F2]\r\nFileName=b.so\r\nVersion=1,0,0,0\r\nZipFileName=b.cab\r\nZipSize=3000000000\r\n");
  std::vector<VersionRecord> versions;
  std::vector<CSmartString> registers;
  CDownLoader loader = Loader();
  loader.AddSection("G1", registers, versions, Dest().c_str(), "DOWNLOAD");
  loader.AddSection("G2", registers, versions, Dest().c_str(), "DOWNLOAD");
  EXPECT_FALSE(loader.Refused());
  EXPECT_EQ(loader.TotalDownloadSize(), 6000000000u);
  EXPECT_TRUE(loader.WriteDownloadList(versions, Dest().c_str(), "2,0,0,0", registers, true, "spell"));
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "TotalDownloadSize")), "6000000000");
  // Zero and an empty size are refused as well, not taken as a cabinet without content.
  for (const char* size : {"5000000000", "12x", "-1", "", "0"}) {
    WriteInf(1000, {{"A", 1, "2,0,0,0"}});
    std::string inf = Read(Inf());
    // The line end is part of the search, so the group's "ZipSize=1000" does not match and the
    // file's own size is the one replaced. The 11 is the length of the searched text, both line
    // end characters included.
    inf.replace(inf.find("ZipSize=1\r\n"), 11, std::string("ZipSize=") + size + "\r\n");
    Write(Inf(), inf);
    // A new loader for each size, so that a refusal counted for one size cannot pass for the next.
    // The vectors are shared, but nothing reads them after this.
    CDownLoader malformed = Loader();
    malformed.AddSection("Main", registers, versions, Dest().c_str(), "DOWNLOAD");
    EXPECT_TRUE(malformed.Refused()) << size;
  }
}

TEST_F(DownloadTest, FilesAreTakenByTheirInstalledAndNewVersions) {
  WriteInf(100000, {{"missing", 1, "2,0,0,0"},
                    {"newer", 1, "2,0,0,0"},
                    {"same", 1, "1,0,0,0"},
                    {"badold", 1, "2,0,0,0"},
                    {"badnew", 1, "2.0.0.0"}});
  // "missing" is left out on purpose: it has neither a file here nor a section in spell.ver.
  for (const char* f : {"newer", "same", "badold", "badnew"}) Write(Dest() + f + ".so", "x");
  Write(Dest() + "spell.ver",
        "[newer]\r\nVersion=1,0,0,0\r\n[same]\r\nVersion=1,0,0,0\r\n[badold]\r\nVersion=old\r\n[badnew]\r\nVersion=1,0,0,0\r\n");
  std::vector<VersionRecord> versions;
  Build("DOWNLOAD", &versions);
  std::vector<std::string> taken;
  for (auto& v : versions) taken.push_back(std::string(v.section));
  EXPECT_EQ(taken, (std::vector<std::string>{"missing", "newer", "badold"}));
}

// Both files are offered at version 1 and installed at version 2, which makes two reasons to ask
// but must give one question.
TEST_F(DownloadTest, OlderFilesAskOnceUnderOverwrite) {
  WriteInf(100000, {{"a", 1, "1,0,0,0"}, {"b", 1, "1,0,0,0"}});
  Write(Dest() + "a.so", "x");
  Write(Dest() + "b.so", "x");
  Write(Dest() + "spell.ver", "[a]\r\nVersion=2,0,0,0\r\n[b]\r\nVersion=2,0,0,0\r\n");
  // The box opens inside Build, so its answer has to be queued before that call.
  platform::QueueMessageBoxAnswer(IDNO);
  std::vector<VersionRecord> versions;
  Build("OVERWRITE", &versions);
  EXPECT_TRUE(versions.empty());
  auto boxes = platform::MessageBoxesShown();
  // The one answer covers both files. ASSERT is used because the next checks index boxes[0].
  ASSERT_EQ(boxes.size(), 1u);
  // The masks keep the button set and the default button and drop the rest, such as the icon. The
  // second button as default makes No the answer of a plain Enter.
  EXPECT_EQ(boxes[0].type & (MB_TYPEMASK | MB_DEFMASK), MB_YESNO | MB_DEFBUTTON2);
  EXPECT_EQ(boxes[0].text.rfind("Some of the components being installed are of \nan older version", 0), 0u);
  // The No is kept in the app as 0; that stored answer is what can spare the second file its own
  // question.
  EXPECT_EQ(app_->m_nOlderVersionAnswer, 0);
}

TEST_F(DownloadTest, GroupFoldersFollowTheirMacrosAndStayInside) {
  CDownLoader loader = Loader();
  // This already ends in a backslash and the expected texts add another, so the doubled separator
  // is part of what is checked here.
  std::string windows = std::string(WindowsFolder()) + "\\";
  EXPECT_EQ(std::string(loader.ExpandGroupFolder("DESKTOPDIR\\Extra", Dest().c_str())),
            windows + "\\Profiles\\All Users\\Desktop\\");
  EXPECT_EQ(std::string(loader.ExpandGroupFolder("WINDIR\\fonts\\", Dest().c_str())), windows + "\\fonts\\");
  EXPECT_EQ(std::string(loader.ExpandGroupFolder("lib\\", Dest().c_str())), Dest() + "lib\\");
  // An empty result means refused. "lib\\..\\..\\" enters lib, comes back and climbs one folder
  // above the destination, so a check of the first part alone would let it through.
  for (const char* escape : {"..\\..\\etc\\", "WINDIR\\..\\..\\x\\", "lib\\..\\..\\"})
    EXPECT_EQ(std::string(loader.ExpandGroupFolder(escape, Dest().c_str())), "") << escape;

  // A file name with a folder in it is not taken at all.
  Write(Inf(), "[Main]\r\nZipFileName=main.cab\r\nZipSize=10\r\nFile1=F\r\n[F]\r\nFileName=..\\evil.so\r\n"
               "Version=1,0,0,0\r\nZipFileName=f.cab\r\nZipSize=5\r\n");
  std::vector<VersionRecord> versions;
  std::vector<CSmartString> registers;
  loader.AddSection("Main", registers, versions, Dest().c_str(), "DOWNLOAD");
  // Dropping the only file must also drop its cost: neither the 5 of its own cabinet nor the 10 of
  // the group may stay in the total.
  EXPECT_TRUE(versions.empty());
  EXPECT_EQ(loader.TotalDownloadSize(), 0u);
}

// Both groups name the same section L, which asks for registration. One loader and one vector are
// used for both calls, since the duplicate shows only when the second group meets the entry of the
// first.
TEST_F(DownloadTest, ALibraryRegisteredInTwoGroupsIsListedOnce) {
  Write(Inf(), "[G1]\r\nZipFileName=g1.cab\r\nZipSize=10\r\nFile1=L\r\n[G2]\r\nZipFileName=g2.cab\r\nZipSize=10\r\n"
               "File1=L\r\n[L]\r\nFileName=l.so\r\nVersion=1,0,0,0\r\nZipFileName=l.cab\r\nZipSize=9\r\nRegisterCtrl=1\r\n");
  std::vector<VersionRecord> versions;
  std::vector<CSmartString> registers;
  CDownLoader loader = Loader();
  loader.AddSection("G1", registers, versions, Dest().c_str(), "DOWNLOAD");
  loader.AddSection("G2", registers, versions, Dest().c_str(), "DOWNLOAD");
  ASSERT_EQ(registers.size(), 1u);
  EXPECT_EQ(std::string(registers[0]), Dest() + "l.so");
}

// A fetch that serves the list's entries from memory and counts what it was asked.
class FakeFetch : public IFileFetch {
 public:
  // Keyed by the full source address, as Connect receives it.
  std::map<std::string, std::string> files;
  // One entry for each GetFile call, failed ones included, so its size is the number of attempts.
  std::vector<std::string> asked;
  // Number of calls to let pass before cancel is pressed: 0 presses it during the first call, 2
  // during the third, and a negative value leaves it alone.
  int cancelAfter = -1;
  // Just remembers the two ends; nothing is transferred or counted until GetFile.
  int Connect(const char* source, const char* destination) override {
    source_ = source;
    destination_ = destination;
    return kFetchOk;
  }
  int GetFile() override {
    asked.push_back(source_);
    // Sets the same global flag that the loader looks at. The call still goes on to its normal
    // answer, so the loader has to notice the cancel by itself afterwards.
    if (cancelAfter >= 0 && static_cast<int>(asked.size()) > cancelAfter) g_bCancelPressed = 1;
    auto it = files.find(source_);
    // A source without an entry fails like a broken transfer and leaves no file behind.
    if (it == files.end()) return kFetchTransferFailed;
    Write(platform::NativePath(destination_.c_str()), it->second);
    return kFetchOk;
  }
  void Close() override {}

 private:
  std::string source_, destination_;
};

// Fixture that writes the download list by hand, so a test can start in the middle of a download
// without building the list from an inf.
class ResumeTest : public DownloadTest {
 protected:
  // Lists count files f1.bin, f2.bin and so on, with done of them already counted as downloaded.
  // The version lets a test offer a list that does not match the run.
  void WriteList(int count, int done, const char* version = "2,0,0,0") {
    std::string text = "[Download]\r\n";
    for (int n = 1; n <= count; ++n)
      text += "SrcFile" + std::to_string(n) + "=http://h/f" + std::to_string(n) + ".bin\r\nFile" + std::to_string(n) +
              "=f" + std::to_string(n) + ".bin\r\n";
    text += "[Setup]\r\nFileCount=" + std::to_string(count) + "\r\nFileDownloadCount=" + std::to_string(done) +
            "\r\nVersion=" + version + "\r\nTotalDownloadSize=30\r\n";
    Write(List(), text);
  }
};

// With one of three entries counted, the first request must be f2. f1 is served too, so asking for
// it again would succeed and show up in asked.
TEST_F(ResumeTest, ADownloadResumesAfterTheEntriesAlreadyCounted) {
  WriteList(3, 1);
  FakeFetch fetch;
  for (int n = 1; n <= 3; ++n) fetch.files["http://h/f" + std::to_string(n) + ".bin"] = "plain " + std::to_string(n);
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.DownLoadFiles(fetch, Dest().c_str(), "2,0,0,0", "spell"), 0);
  EXPECT_EQ(fetch.asked, (std::vector<std::string>{"http://h/f2.bin", "http://h/f3.bin"}));
  EXPECT_EQ(Read(Temp() + "f3.bin"), "plain 3");  // not a cabinet: no extraction
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "FileDownloadCount")), "3");
  // WriteList writes no FileCopiedCount, so this 0 comes from DownLoadFiles, which readies the
  // list for the copy step.
  EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "FileCopiedCount")), "0");

  WriteList(3, 0, "1,0,0,0");  // a list of another version is refused before any transfer
  // A separate fetch, so that an empty asked proves that not even the first entry was requested.
  FakeFetch none;
  EXPECT_EQ(loader.DownLoadFiles(none, Dest().c_str(), "2,0,0,0", "spell"), -1);
  EXPECT_TRUE(none.asked.empty());
}

// Follows one entry through its repeated attempts, then through a cancel that cuts the attempts
// short.
TEST_F(ResumeTest, ACabinetThatDoesNotExtractIsFetchedThreeTimes) {
  Write(List(), "[Download]\r\nSrcFile1=http://h/bad.cab\r\nFile1=bad.cab\r\n[Setup]\r\nFileCount=1\r\n"
                "FileDownloadCount=0\r\nVersion=2,0,0,0\r\n");
  FakeFetch fetch;
  // Keeps the first 200 bytes of a cabinet. Every transfer succeeds, so the failure can come only
  // from the test extraction.
  fetch.files["http://h/bad.cab"] = MakeCabinet(Root(), {{"x.so", std::string(300000, 'x')}}).substr(0, 200);
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.DownLoadFiles(fetch, Dest().c_str(), "2,0,0,0", "spell"), -1);
  EXPECT_EQ(fetch.asked.size(), 3u);
  // The broken file must go, or a later step could take it for a finished download.
  EXPECT_FALSE(fs::exists(Temp() + "bad.cab"));
  EXPECT_NE(Log().find("Breaking, cancel pressed is 'FALSE'"), std::string::npos);
  // Compares the low seven bits alone, so a higher bit set in the failed step does not matter
  // here.
  EXPECT_EQ(app_->m_nFailedStep & 0x7F, kStepExtract);

  // Cancel during the first attempt ends the entry after it.
  FakeFetch cancelled;
  // This fetch serves no files, so its only transfer fails with cancel already pressed; the single
  // request below shows that no further attempt follows.
  cancelled.cancelAfter = 0;
  EXPECT_EQ(loader.DownLoadFiles(cancelled, Dest().c_str(), "2,0,0,0", "spell"), -1);
  EXPECT_EQ(cancelled.asked.size(), 1u);
  EXPECT_NE(Log().find("Breaking, cancel pressed is 'TRUE'"), std::string::npos);
}

// A target name that does not fit is an error, never cut into another name:
// nothing is extracted and the failure names the reason.
TEST_F(DownloadTest, ATargetNameTooLongIsRefusedNeverCut) {
  std::string cabinet = Path("a.cab");
  Write(cabinet, MakeCabinet(Root(), {{"words.txt", "x"}}));
  // Dest() and the d's make 253 characters, the slash 254, and words.txt brings it to 263, past
  // the 260 of MAX_PATH, while the folder alone still fits. Dest() must be shorter than 253, as
  // the subtraction is unsigned.
  std::string folder = Dest() + std::string(253 - Dest().size(), 'd') + "/";  // with the name, 263 characters
  fs::create_directories(folder);
  // Extract reports failure with 0, the opposite of DownLoadFiles and CopyFiles, where 0 is
  // success and -1 failure.
  EXPECT_EQ(CDownLoader::Extract(cabinet.c_str(), folder.c_str()), 0);
  EXPECT_EQ(app_->m_nErrorNo, static_cast<int>(ERROR_FILENAME_EXCED_RANGE));
  EXPECT_EQ(app_->m_nFailedStep, static_cast<int>(kStepExtract));
  EXPECT_TRUE(fs::is_empty(folder));
}

// Fixture for the copy step: Prepare leaves the disk as a finished download would, and CopyFiles
// then installs from it into Dest().
class CopyTest : public DownloadTest {
 protected:
  // The order matters: the base class starts an app before any key exists, the public half of the
  // new pair then goes into win.ini, and a second app picks it up.
  void SetUp() override {
    DownloadTest::SetUp();
    keys_ = MakeSigningKeys(Root());
    WriteProfileStringA("tarvo", "SigningKey", keys_.publicKey.c_str());
    App("");  // the run reads its key when it starts
  }
  // A downloaded component: main.cab with the files (and their signed
  // manifest, unless the files are the whole cabinet), listed for Dest().
  void Prepare(const std::map<std::string, std::string>& cabFiles, const std::string& fileSections,
               bool whole = false) {
    // With whole set, the caller decides on the manifest and signature itself, which lets a test
    // leave them out or spoil them.
    Write(Temp() + "main.cab", whole ? MakeCabinet(Root(), cabFiles) : SignedCabinet(Root(), keys_, cabFiles));
    // One file, counted as downloaded and not yet copied: the state in which CopyFiles has
    // everything still to do.
    Write(List(), "[Download]\r\nFile1=main.cab\r\nDstFile1=" + Dest() + "main.cab\r\n[Setup]\r\nFileCount=1\r\n"
                  "FileDownloadCount=1\r\nFileCopiedCount=0\r\nVersion=2,0,0,0\r\n");
    Write(Inf(), fileSections);
    // Ties the sections LIB and TXT to their version and cabinet. Both are always listed, even
    // when a test's cabinet holds just one of the files.
    Write(Temp() + "VersionInfo.ini",
          "[FileInfo]\r\nFileName1=LIB\r\nVersion1=2,0,0,0\r\nZipFileName1=main.cab\r\n"
          "FileName2=TXT\r\nVersion2=2,0,0,0\r\nZipFileName2=main.cab\r\n");
  }
  // The section names must stay LIB and TXT, as VersionInfo.ini refers to the files by them.
  static constexpr const char* kSections =
      "[LIB]\r\nFileName=regtest.so\r\n[TXT]\r\nFileName=words.txt\r\n";
  SigningKeys keys_;
};

TEST_F(CopyTest, FilesGoInPlaceWithTheirVersionsAndTheIniPair) {
  // The cabinet holds two files that no section names, and lacks the regtest.so that LIB names.
  // The copy still succeeds, so a listed file absent from the cabinet is no failure here.
  Prepare({{"words.txt", "hello"}, {"stray.txt", "not listed"}, {"words.txt.old", "near name"}},
          "[TXT]\r\nFileName=words.txt\r\n[LIB]\r\nFileName=regtest.so\r\n");
  std::vector<VersionRecord> versions;
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.CopyFiles(versions, Dest().c_str(), "2,0,0,0", "spell.ver", "spell"), 0);
  EXPECT_EQ(Read(Dest() + "words.txt"), "hello");
  EXPECT_FALSE(fs::exists(Dest() + "stray.txt"));
  EXPECT_FALSE(fs::exists(Dest() + "words.txt.old"));  // a section names its file exactly
  EXPECT_EQ(std::string(ReadIni((Dest() + "spell.ver").c_str(), "TXT", "Version")), "2,0,0,0");
  // The test opens this file by its own path, while the index must name it in the Windows form;
  // the two checks below cover both ends of the pair.
  std::string pathsIni = Windows() + "/tarvo/spell.ini";
  EXPECT_EQ(std::string(ReadIni((Windows() + "/tarvoregex.ini").c_str(), "spell", "spellINI")),
            std::string(WindowsFolder()) + "\\tarvo\\spell.ini");
  // The paths ini maps a file's name to its folder, with the separators brought to single
  // backslashes.
  EXPECT_EQ(std::string(ReadIni(pathsIni.c_str(), "spell", "words.txt")),
            std::string(CDownLoader::NormalizePath(Dest().c_str())));
  EXPECT_FALSE(fs::exists(Temp()));  // the temporary folder is gone
}

// The copy finds an installed file in any letter case, as Windows does: the
// file is replaced under its own name, never doubled beside it.
TEST_F(CopyTest, AnInstalledFileInAnotherLetterCaseIsReplacedNotDoubled) {
  Prepare({{"words.txt", "new"}}, kSections);
  // Stands for the installed file. On a file system that tells letter cases apart, a plain copy
  // would create words.txt next to it, which the check for that name would catch.
  Write(Dest() + "WORDS.TXT", "old");
  Write(Dest() + "Other.txt", "kept");
  std::vector<VersionRecord> versions;
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.CopyFiles(versions, Dest().c_str(), "2,0,0,0", "spell.ver", "spell"), 0);
  EXPECT_EQ(Read(Dest() + "WORDS.TXT"), "new");
  EXPECT_FALSE(fs::exists(Dest() + "words.txt"));
  EXPECT_EQ(Read(Dest() + "Other.txt"), "kept");
}

// Needs no fixture: both functions are static and work on text alone. SplitPath leaves the
// backslash on the folder, so folder and name join to the path again.
TEST(NormalizePath, RunsOfSeparatorsBecomeOneBackslash) {
  EXPECT_EQ(std::string(CDownLoader::NormalizePath("C:\\A\\\\B//c.dll")), "C:\\A\\B\\c.dll");
  CSmartString folder, name;
  CDownLoader::SplitPath("C:\\Suite\\x.dll", folder, name);
  EXPECT_EQ(std::string(folder), "C:\\Suite\\");
  EXPECT_EQ(std::string(name), "x.dll");
}

TEST_F(CopyTest, ALockedTextFileFailsWithoutTheLockingDialog) {
  Prepare({{"words.txt", "new"}}, kSections);
  Write(Dest() + "words.txt", "old");
  // A share mode of 0 makes other opens fail with a sharing violation until the handle is closed.
  HANDLE held = CreateFileA((Dest() + "words.txt").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  std::vector<VersionRecord> versions;
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.CopyFiles(versions, Dest().c_str(), "2,0,0,0", "spell.ver", "spell"), -1);
  CloseHandle(held);
  EXPECT_EQ(Read(Dest() + "words.txt"), "old");
  // The lock is the same kind as in the library test that follows, but a text file fails at once,
  // with the reason in the log and no question to the user.
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
  EXPECT_NE(Log().find("Reason: sharing violation"), std::string::npos);
}

TEST_F(CopyTest, TheLockingDialogNamesTheProcessesThatHoldTheLibrary) {
  Prepare({{"regtest.so", "new library"}}, kSections);
  std::string target = Dest() + "regtest.so";
  Write(target, "old library bytes");
  // Two programs map the library (until the test ends them); this process
  // holds it without sharing.
  std::vector<PROCESS_INFORMATION> holders(2);
  for (size_t i = 0; i < holders.size(); ++i) {
    // The last argument numbers the holder, and the file it leaves when ready carries that number:
    // regtest.so.held0, regtest.so.held1. The line is a named string because CreateProcessA needs
    // a buffer it may write to.
    std::string line = platform::QuoteArgument(MAPPER) + " " + platform::QuoteArgument(target) + " 600000 " +
                       std::to_string(i);
    ASSERT_TRUE(CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
                               &holders[i]));
  }
  // Waits until both programs have the library mapped; copying earlier could find one holder or
  // none and change the dialog's list.
  for (int i = 0; i < 2; ++i)
    EXPECT_TRUE(testsupport::WaitUntil([&] { return fs::exists(target + ".held" + std::to_string(i)); }));
  HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // Cancel ends the copy at the first dialog. It must be queued before CopyFiles, which does not
  // return while the question is open.
  platform::QueueMessageBoxAnswer(IDCANCEL);
  std::vector<VersionRecord> versions;
  CDownLoader loader = Loader();
  EXPECT_EQ(loader.CopyFiles(versions, Dest().c_str(), "2,0,0,0", "spell.ver", "spell"), -1);
  CloseHandle(held);
  auto boxes = platform::MessageBoxesShown();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("Some resources are being used by some applications.\n", 0), 0u);
  // Two processes of the same name get a line each, and the text goes straight on after the
  // second, so this test process is not listed although it holds the file too.
  EXPECT_NE(boxes[0].text.find("\n1. setup_mapper\n2. setup_mapper\n\nAfter closing the applications"),
            std::string::npos)
      << boxes[0].text;
  EXPECT_EQ(boxes[0].type & MB_TYPEMASK, MB_RETRYCANCEL);
  EXPECT_NE(Log().find("[Error] CDownLoader::CheckAndCopy(): Cancelled by user."), std::string::npos);
  // Ends the holders, which would otherwise outlive the test, and waits for each before closing
  // its handles.
  for (auto& h : holders) {
    kill(static_cast<pid_t>(h.dwProcessId), SIGTERM);
    WaitForSingleObject(h.hProcess, INFINITE);
    CloseHandle(h.hProcess);
    CloseHandle(h.hThread);
  }
  EXPECT_STREQ(KnownProcessName("iexplore"), "Internet Explorer");
  // Null means that there is no friendlier name, which is why the dialog above shows the plain
  // "setup_mapper".
  EXPECT_EQ(KnownProcessName("setup_mapper"), nullptr);
}

// Every cabinet must carry a signed manifest, for this product, component and
// version, that vouches for each of its files; it is checked before any file
// is copied. A cabinet that fails installs nothing, and goes: the next run
// fetches it again. Only a library the manifest vouches for is registered.
TEST_F(CopyTest, OnlyCabinetsTheirSignedManifestsVouchForAreInstalled) {
  // A real library, because the good case goes on to register it.
  std::string library = Read(REGTEST_LIBRARY);
  // A pair: first is the manifest's text, second its signature.
  auto signedFiles = SignManifest(keys_, {{"regtest.so", library}});
  auto forOther = [&](SignedFor what) { return SignManifest(keys_, {{"regtest.so", library}}, what); };
  // The first four are properly signed for the right file and differ from the run in one value
  // each: product, component, or a lower or higher version. They must fail on that value, not on
  // the signature.
  auto other = forOther({"Other", "spell", "2,0,0,0"}), otherComponent = forOther({"Suite", "VOK", "2,0,0,0"}),
       older = forOther({"Suite", "spell", "1,0,0,0"}), newer = forOther({"Suite", "spell", "2,0,0,1"}),
       unbound = forOther({"", "", ""});
  // Builds a cabinet from a manifest pair and library bytes. The manifest was made for the
  // unchanged library, so passing other bytes breaks the file's match and leaves the signature
  // good.
  auto with = [&](const std::pair<std::string, std::string>& m, const std::string& lib) {
    return std::map<std::string, std::string>{{"regtest.so", lib}, {"MANIFEST.SHA256", m.first}, {"MANIFEST.SIG", m.second}};
  };
  struct Case {
    const char* what;
    std::map<std::string, std::string> cabinet;
    bool good;
  } cases[] = {
      {"signed", with(signedFiles, library), true},
      {"tampered", with(signedFiles, library + "tampered"), false},
      {"manifest not covered by its signature",
       {{"regtest.so", library}, {"MANIFEST.SHA256", signedFiles.first + "\n"}, {"MANIFEST.SIG", signedFiles.second}},
       false},
      {"signature missing", {{"regtest.so", library}, {"MANIFEST.SHA256", signedFiles.first}}, false},
      {"a file the manifest does not name",
       {{"regtest.so", library}, {"words.txt", "x"}, {"MANIFEST.SHA256", signedFiles.first},
        {"MANIFEST.SIG", signedFiles.second}},
       false},
      {"no manifest", {{"regtest.so", library}}, false},
      {"signed for another product", with(other, library), false},
      {"signed for another component", with(otherComponent, library), false},
      {"signed for an older version", with(older, library), false},
      {"signed for another version", with(newer, library), false},
      {"signed for nothing named", with(unbound, library), false},
  };
  for (const Case& c : cases) {
    // The good case runs first and leaves a library, a registration trace and ini entries; without
    // this clearing, the refusals after it would find them and seem to have installed something.
    fs::remove(Root() + "/registered.txt");
    fs::remove(Dest() + "regtest.so");
    fs::remove(Windows() + "/tarvo/spell.ini");
    fs::remove(Windows() + "/tarvoregex.ini");
    fs::remove_all(Temp());
    platform::ClearMessageBoxes();
    Prepare(c.cabinet, kSections, true);
    // Must follow Prepare, which writes the list anew and would drop this entry. It asks for
    // registration in each case, so a refused cabinet is also shown not to register.
    WritePrivateProfileStringA("Register", "File1", (Dest() + "regtest.so").c_str(), List().c_str());
    std::vector<VersionRecord> versions;
    CDownLoader loader = Loader();
    EXPECT_EQ(loader.CopyFiles(versions, Dest().c_str(), "2,0,0,0", "spell.ver", "spell"), c.good ? 0 : -1) << c.what;
    EXPECT_EQ(fs::exists(Dest() + "regtest.so"), c.good) << c.what;
    // words.txt is in one cabinet, where the manifest does not name it; it must not slip in beside
    // a file that is vouched for.
    EXPECT_FALSE(fs::exists(Dest() + "words.txt")) << c.what;
    EXPECT_EQ(fs::exists(Root() + "/registered.txt"), c.good) << c.what;
    EXPECT_FALSE(fs::exists(Dest() + "MANIFEST.SHA256"));
    if (c.good) continue;
    // Nothing of it is recorded as installed, and it is fetched again.
    EXPECT_TRUE(std::string(ReadIni((Windows() + "/tarvo/spell.ini").c_str(), "spell", "regtest.so")).empty());
    EXPECT_TRUE(std::string(ReadIni((Windows() + "/tarvoregex.ini").c_str(), "spell", "spellINI")).empty());
    EXPECT_FALSE(fs::exists(Temp() + "main.cab")) << c.what;
    // Prepare set this count to 1. Back at 0, and with main.cab deleted, the next download starts
    // again at this entry.
    EXPECT_EQ(std::string(ReadIni(List().c_str(), "Setup", "FileDownloadCount")), "0") << c.what;
    EXPECT_FALSE(fs::exists(Temp() + "Extract")) << c.what;
    EXPECT_EQ(app_->m_nErrorNo, static_cast<int>(ERROR_INVALID_DATA)) << c.what;
  }
  // The shipped key verifies nothing the test key signed; the manifest names
  // what it is for.
  WriteProfileStringA("tarvo", "SigningKey", nullptr);
  // With the key gone from win.ini, SigningKey() no longer gives the test key. The same manifest
  // and signature pass with keys_.publicKey, so the first call can fail only because of the key.
  Manifest manifest;
  EXPECT_FALSE(VerifyManifest(signedFiles.first, signedFiles.second, SigningKey(), &manifest));
  EXPECT_TRUE(VerifyManifest(signedFiles.first, signedFiles.second, keys_.publicKey, &manifest));
  // These values come from the second, successful call, and are what CopyFiles has to compare with
  // its own run.
  EXPECT_EQ(manifest.files.size(), 1u);
  EXPECT_EQ(manifest.product, "Suite");
  EXPECT_EQ(manifest.component, "spell");
  EXPECT_EQ(manifest.version, "2,0,0,0");
}

}  // namespace
}  // namespace setuptest
