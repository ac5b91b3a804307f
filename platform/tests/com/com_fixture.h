// What the COM runtime's tests share: the Swatch server registered in a
// temporary machine root, and the window manager and form toolkit fresh for
// every test with a script as the input source.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "com_client.h"
#include "platform/com/control.h"
#include "platform/forms/forms.h"
#include "swatch.h"
#include "temp_root.h"

namespace comtest {

using namespace platform::com;

inline const std::string kServer = std::string(COMTEST_DIR) + "/comtest_swatch.so";

using testsupport::NotifySink;
using testsupport::Ref;
using testsupport::RegText;

inline HRESULT CallServer(const char* name) { return testsupport::CallServerAt(kServer, name); }

// An event sink: every call is written down as "name:dispid(args)".
class Sink final : public testsupport::StackDispatch {
 public:
  Sink(std::vector<std::string>* log, std::string name)
      : StackDispatch(DIID_SwatchEvents), log_(log), name_(std::move(name)) {}
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* p, VARIANT*, EXCEPINFO*, UINT*) override {
    const auto text = [](const Variant& v) { return Narrow(v.AsString()); };
    log_->push_back(name_ + ":" + std::to_string(id) + "(" + testsupport::ArgumentsText(p, text) + ")");
    if (onCall) onCall();
    return S_OK;
  }
  std::function<void()> onCall;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

class ComTest : public testsupport::TempRoot {
 protected:
  void SetUp() override {
    TempRoot::SetUp();
    platform::wnd::Reset();
    platform::forms::App().Reset();
    platform::forms::App().SetInput(&script);
    ASSERT_EQ(CoInitialize(nullptr), S_OK);
    ASSERT_EQ(CallServer("DllRegisterServer"), S_OK);
  }
  void TearDown() override {
    platform::wnd::Reset();
    platform::forms::App().Reset();
    CoUninitialize();
    TempRoot::TearDown();
  }
  // A new Swatch through its dual interface.
  ISwatch* NewSwatch() {
    ISwatch* s = nullptr;
    EXPECT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_ISwatch, reinterpret_cast<void**>(&s)),
              S_OK);
    Ref<IPersistStreamInit> p;
    if (s && SUCCEEDED(s->QueryInterface(IID_IPersistStreamInit, p.out()))) p->InitNew();
    return s;
  }
  platform::forms::Script script;
};

}  // namespace comtest
