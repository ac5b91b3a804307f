// "Swatch", the small control of the COM runtime's tests: a coloured box
// with a caption that counts bumps and takes typed characters. Its library
// (comtest_swatch.so) is an in-process server with a property page.
#pragma once

#include "platform/com/control.h"

// {5E0C6A10-3D2B-4C8E-9A41-7F3B2C1D0E01} and the others below.
inline constexpr CLSID CLSID_Swatch = {0x5E0C6A10, 0x3D2B, 0x4C8E, {0x9A, 0x41, 0x7F, 0x3B, 0x2C, 0x1D, 0x0E, 0x01}};
inline constexpr CLSID CLSID_SwatchPage = {0x5E0C6A10, 0x3D2B, 0x4C8E,
                                           {0x9A, 0x41, 0x7F, 0x3B, 0x2C, 0x1D, 0x0E, 0x02}};
inline constexpr IID IID_ISwatch = {0x5E0C6A10, 0x3D2B, 0x4C8E, {0x9A, 0x41, 0x7F, 0x3B, 0x2C, 0x1D, 0x0E, 0x03}};
inline constexpr IID DIID_SwatchEvents = {0x5E0C6A10, 0x3D2B, 0x4C8E,
                                          {0x9A, 0x41, 0x7F, 0x3B, 0x2C, 0x1D, 0x0E, 0x04}};
inline constexpr const char* kSwatchProgId = "VorpelTest.Swatch.1";
inline constexpr const char* kSwatchIndependentProgId = "VorpelTest.Swatch";

// Members of ISwatch.
enum : DISPID {
  kCaption = 1,    // BSTR, get/put; a put asks the property sinks first
  kBackColor = 2,  // OLE_COLOR (VT_UI4), get/put
  kCount = 3,      // long, get: the bumps so far
  kEnabled = 4,    // VARIANT_BOOL, get/put
  kSize = 5,       // short, get/put
  kBump = 6,       // Bump(long by): adds by to the count and raises Bumped; a negative by fails
  kPlace = 7,      // Place(short x, BSTR label): remembers both, readable as the caption "label@x"
  kUserMode = 8,   // VARIANT_BOOL, get: the container's ambient user mode as the control reads it
};
// Events of _SwatchEvents.
enum : DISPID { kBumped = 1, kKeyTyped = 2 };

// The dual interface (the dispatch half comes from the control's table).
struct ISwatch : IDispatch {
  virtual HRESULT get_Caption(BSTR* value) = 0;
  virtual HRESULT put_Caption(BSTR value) = 0;
  virtual HRESULT Bump(LONG by) = 0;
};

// F5 is the key the control takes before the dialog sees it.
inline constexpr int kSwatchAcceleratorKey = 0x74;
// The id of the page's caption box.
inline constexpr int kSwatchPageEdit = 201;
