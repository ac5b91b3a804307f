// The result codes and the types the controls' members answer with.
#pragma once

#include "platform/api.h"
#include "platform/bstr.h"
#include "platform/keyboard.h"

#ifndef S_OK
typedef int32_t HRESULT;
#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#define E_FAIL (static_cast<HRESULT>(0x80004005u))
#define E_POINTER (static_cast<HRESULT>(0x80004003u))
#define E_INVALIDARG (static_cast<HRESULT>(0x80070057u))
#define E_NOTIMPL (static_cast<HRESULT>(0x80004001u))
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif
// The stock properties' dispids.
namespace stockid {
constexpr LONG kBackColor = -501;
constexpr LONG kBackStyle = -502;
constexpr LONG kForeColor = -513;
constexpr LONG kEnabled = -514;
constexpr LONG kTabStop = -516;
constexpr LONG kCaption = -518;
constexpr LONG kBorderVisible = -519;
constexpr LONG kAppearance = -520;
}  // namespace stockid
typedef DWORD OLE_COLOR;
