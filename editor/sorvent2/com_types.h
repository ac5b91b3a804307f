// The COM result and colour types the editor's properties answer with.
#pragma once

#include "platform/api.h"
#include "platform/bstr.h"

#ifndef S_OK
typedef LONG HRESULT;
#define S_OK (static_cast<HRESULT>(0))
#define S_FALSE (static_cast<HRESULT>(1))
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#endif
typedef DWORD OLE_COLOR;
