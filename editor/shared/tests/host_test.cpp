// What the suite's COM servers share: the device-context wrappers, the
// binding of vok and the COM string helpers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/halv_lsm_stub.h"
#include "editor/nonmfc_dc.h"
#include "engine/app_lsm.h"
#include "engine/clsm.h"
#include "lsan_suppressions.h"
#include "platform/module.h"
#include "recording_log.h"
#include "temp_root.h"

namespace {

TEST(BstrText, EveryByteSurvivesARoundTrip) {
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  BSTR wide = nullptr;
  to_wide(all.c_str(), &wide);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(SysStringLen(wide), 255u);
  EXPECT_EQ(wide[0x80 - 1], u'\u20AC');  // 0x80 is the euro sign in code page 1252
  CSmartString back;
  to_narrow(wide, back);
  EXPECT_EQ(std::string(back, back.GetLength()), all);
  FreeBSTR(&wide);
  EXPECT_EQ(wide, nullptr);
  FreeBSTR(&wide);  // a null BSTR is left alone
}

TEST(BstrText, EmptyAndNullStrings) {
  BSTR empty = nullptr;
  to_wide("", &empty);
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  CSmartString text("kept");
  to_narrow(nullptr, text);
  EXPECT_STREQ(text, "kept");
  to_narrow(empty, text);
  EXPECT_STREQ(text, "");
  FreeBSTR(&empty);
  // A character code page 1252 has no byte for.
  const char16_t devanagari[] = u"\u0915a";
  BSTR other = SysAllocString(devanagari);
  to_narrow(other, text);
  EXPECT_STREQ(text, "?a");
  SysFreeString(other);
}

// Each manager holds one reference of vok; the last one freed unloads it,
// and a view can no longer be made then.
TEST(HalvLSMStub, OneLibraryReferencePerLiveManager) {
  for (bool firstFreedFirst : {true, false}) {
    SCOPED_TRACE(firstFreedFirst);
    CAppLSM* a = HalvLSMStub::StubGetAppLSMOnlyQel(1);
    CAppLSM* b = HalvLSMStub::StubGetAppLSMOnlyQel(1);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(HalvLSMStub::LiveManagers(), 2);
    CLSM* view = HalvLSMStub::StubGetCLSM(a, nullptr, 7);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetValue(), 7);
    EXPECT_EQ(HalvLSMStub::StubFreeCLSM(view), 1);
    EXPECT_TRUE(HalvLSMStub::StubFreeAppLSM(firstFreedFirst ? a : b));
    EXPECT_NE(GetModuleHandleA("vok.dll"), nullptr);
    EXPECT_TRUE(HalvLSMStub::StubFreeAppLSM(firstFreedFirst ? b : a));
    EXPECT_EQ(GetModuleHandleA("vok.dll"), nullptr);
    EXPECT_EQ(HalvLSMStub::LiveManagers(), 0);
    EXPECT_EQ(HalvLSMStub::StubGetCLSM(nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(HalvLSMStub::StubFreeAppLSM(nullptr), 0);
  }
  EXPECT_EQ(HalvLSMStub::StubFreeCLSM(nullptr), 1);  // without touching vok
}

class WithoutVok : public testsupport::TempRoot {};

TEST_F(WithoutVok, TheEditorsBindingLogsWhyItFailed) {
  testsupport::WriteText(Path("windows/tarvoreg.ini"), "[VOK]\nvok.dll=" + Root() + "/\n");
  testsupport::RecordingLog log;
  EXPECT_EQ(HalvLSMStub::CreateLSMExLog(&log, 1), nullptr);
  EXPECT_EQ(log.lines, (std::vector<std::string>{
                           "Common Classes/HalvLSMStub: \tHalvLSMStub::CreateLSMExLog-FAILED to load vok dll",
                           "Common Classes/HalvLSMStub: \tHalvLSMStub::CreateLSMExLog-FAILED did not get pLSM pointer"}));
  EXPECT_EQ(HalvLSMStub::CreateLSMExLog(nullptr, 1), nullptr);  // nothing to log to
  EXPECT_EQ(HalvLSMStub::LiveManagers(), 0);
}

TEST(NonMFCDC, AClientDCForNoWindowIsTheScreensAndIsReleased) {
  HDC held = nullptr;
  {
    CNonMFCClientDC dc(nullptr);
    held = dc.GetSafeHdc();
    ASSERT_NE(held, nullptr);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), GetDeviceCaps(screen, HORZRES));
    ReleaseDC(nullptr, screen);
    EXPECT_FALSE(dc.Owns());
  }
  EXPECT_EQ(GetObjectType(held), 0u);  // given back
}

TEST(NonMFCDC, AHalvDCOverABorrowedDCLeavesItToItsOwner) {
  HDC printer = CreateCompatibleDC(nullptr);
  HGDIOBJ before = GetCurrentObject(printer, OBJ_FONT);
  {
    CHalvDC dc(printer);
    LOGFONTA lf{};
    lf.lfHeight = -12;
    dc.SelectDisplayFont(1, lf);
  }
  EXPECT_NE(GetObjectType(printer), 0u);
  EXPECT_EQ(GetCurrentObject(printer, OBJ_FONT), before);  // its own font back
  DeleteDC(printer);
}

TEST(NonMFCDC, SelectingAFontTwiceKeepsOneCreatedFont) {
  HFONT first = nullptr, second = nullptr;
  HDC handle = nullptr;
  {
    CHalvDC dc;
    handle = dc.GetSafeHdc();
    HGDIOBJ stock = GetCurrentObject(handle, OBJ_FONT);
    LOGFONTA lf{};
    lf.lfHeight = -16;
    std::strcpy(lf.lfFaceName, "Arial");
    EXPECT_EQ(dc.SelectDisplayFont(1, lf), stock);
    first = static_cast<HFONT>(GetCurrentObject(handle, OBJ_FONT));
    EXPECT_EQ(dc.SelectDisplayFont(1, lf), stock);
    second = static_cast<HFONT>(GetCurrentObject(handle, OBJ_FONT));
    EXPECT_EQ(dc.SelectedFlag(), 1);
    EXPECT_EQ(GetObjectType(first), 0u);  // made again, the first one gone
    EXPECT_EQ(GetObjectType(second), static_cast<DWORD>(OBJ_FONT));
  }
  EXPECT_EQ(GetObjectType(second), 0u);
  EXPECT_EQ(GetObjectType(handle), 0u);  // its own memory DC is deleted
}

}  // namespace
