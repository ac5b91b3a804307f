// The COM side of the module: the three controls and their three pages as
// in-process COM objects over the logic classes, and what the module's
// exports need of them.
#pragma once

#include <atomic>
#include <string>
#include <vector>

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

// The editor control hosted by the pages: {C630B9CF-...} and its interface
// ISorventCtl2 and events.
inline const CLSID CLSID_SorventCtl2 = {0xC630B9CF, 0x484A, 0x11D5, {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
inline const IID IID_ISorventCtl2 = {0xC630B9CE, 0x484A, 0x11D5, {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
inline const IID DIID__ISorventCtl2Events = {0xC630B9D0, 0x484A, 0x11D5,
                                             {0xA4, 0x6A, 0x00, 0x10, 0x5A, 0x9C, 0xC4, 0x18}};
namespace editorid {
constexpr DISPID kText = 0, kILanguage = 6, kLanguage = 19, kClearText = 32;
constexpr DISPID kOnChar = 5;  // event
}  // namespace editorid

}  // namespace pelbrand
