// The staged pelbrand.so registered in the test's machine root and made
// through the COM runtime, the window manager fresh for every test with a
// script as its input.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com_client.h"
#include "pelbrand/pelbrand.h"
#include "platform/com/control.h"
#include "platform/forms/form.h"
#include "platform/wnd.h"

namespace pelbrandtest {

using namespace platform::com;

inline const std::string kServer = VORPEL_STAGE_DIR "/suite/pelbrand.so";

inline const std::string kEditorServer = VORPEL_STAGE_DIR "/suite/sorvent2.so";

using testsupport::CallServerAt;
using testsupport::NotifySink;
using testsupport::Ref;
using testsupport::RegText;
using testsupport::StackDispatch;

inline HRESULT CallServer(const char* name) { return CallServerAt(kServer, name); }
// The suite's editor control, which the pages host.
inline HRESULT CallEditorServer(const char* name) { return CallServerAt(kEditorServer, name); }

// An event sink that writes each call down as "dispid(args)".
class Sink final : public StackDispatch {
 public:
  using StackDispatch::StackDispatch;
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    const auto text = [](const Variant& v) { return Narrow(v.AsString()); };
    log.push_back(std::to_string(id) + "(" + testsupport::ArgumentsText(p, text) + ")");
    if (onCall) onCall(id);
    return S_OK;
  }
  std::vector<std::string> log;
  std::function<void(DISPID)> onCall;
};

class ComTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
    platform::SetScreenDpi(96);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    CoUninitialize();
  }
  // A new control, initialised new, through the interface asked for.
  template <class T>
  T* New(const CLSID& clsid, const IID& iid) {
    T* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, reinterpret_cast<void**>(&object)), S_OK);
    Ref<IPersistStreamInit> p;
    if (object && SUCCEEDED(object->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return object;
  }
  platform::forms::Script script;
};

}  // namespace pelbrandtest
