// The COM side of the module: the three controls and their three pages as
// in-process COM objects over the logic classes, and what the module's
// exports need of them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "editor/sorvent_ctl2.h"
#include "pelbrand/pelbrand.h"
#include "platform/com/control.h"

namespace pelbrand {

// The module's objects alive (DllCanUnloadNow).
extern std::atomic<int> g_objects;
HMODULE Module();

IUnknown* NewCheck();
IUnknown* NewILButton();
IUnknown* NewILListBox();
IUnknown* NewCheckProp();
IUnknown* NewListProp();
IUnknown* NewILButtonPropPage();

// What DllRegisterServer writes, for every class of the module.
std::vector<platform::com::ServerRegistration> Registrations();

// The persisted properties of each control, in order (after "_cx", "_cy").
const platform::com::PropertyMap& CheckProperties();
const platform::com::PropertyMap& ButtonProperties();
const platform::com::PropertyMap& ListBoxProperties();

// The editor control hosted by the pages, its interface and events.
using ::CLSID_SorventCtl2;
using ::DIID__ISorventCtl2Events;
using ::IID_ISorventCtl2;
namespace editorid {
constexpr DISPID kText = 0, kILanguage = 6, kLanguage = 19, kClearText = 32, kPlainISCII = 51;
constexpr DISPID kOnChar = kEventOnChar;  // event
}  // namespace editorid

}  // namespace pelbrand
