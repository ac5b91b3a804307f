// The editor control as its hosts meet it: the staged sorvent2.so registered
// in the test's machine root and created by class id, one interface
// reference at a time, event and change sinks that write down what they hear.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com_client.h"
#include "editor/halv_lsm_stub.h"
#include "editor/sorvent_ctl2.h"
#include "editor_fixture.h"
#include "platform/com/control.h"

namespace sorventtest {

using platform::com::Variant;

inline const std::string kServer = std::string(VORPEL_STAGE_DIR) + "/suite/sorvent2.so";

using testsupport::Connection;
using testsupport::Ref;
using testsupport::NotifySink;

inline HRESULT CallServer(const char* name) { return testsupport::CallServerAt(kServer, name); }

// Every event as "name:dispid(arguments)".
class EventSink final : public testsupport::StackDispatch {
 public:
  EventSink(std::vector<std::string>* log, std::string name)
      : StackDispatch(DIID__ISorventCtl2Events), log_(log), name_(std::move(name)) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    const auto number = [](const Variant& v) { return std::to_string(v.AsLong()); };
    log_->push_back(name_ + ":" + std::to_string(id) + "(" + testsupport::ArgumentsText(p, number) + ")");
    return S_OK;
  }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class ControlTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    EditorTest::TearDown();
    CoUninitialize();
  }
  // A new control, initialised as new.
  ISorventCtl2* NewControl() {
    ISorventCtl2* c = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_SorventCtl2, nullptr, CLSCTX_INPROC_SERVER, IID_ISorventCtl2,
                               reinterpret_cast<void**>(&c)),
              S_OK);
    Ref<IPersistStreamInit> p;
    if (c && SUCCEEDED(c->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return c;
  }
  static std::string Narrow(BSTR b) {
    CSmartString s;
    to_narrow(b, s);
    return std::string(s, s.GetLength());
  }
};

}  // namespace sorventtest
