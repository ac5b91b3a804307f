// VARIANTs: initialising, clearing, copying and converting between the
// types the controls pass.
#include <charconv>
#include <cmath>
#include <limits>

#include "com_internal.h"
#include "platform/com/automation.h"

using namespace platform::com;

namespace {

// Converts VARIANTs by way of one neutral number. VariantChangeType directs the work: it reads the
// source into a Number, from a numeric field or from text, writes that into a temporary of the
// wanted type, and replaces the destination only once everything has succeeded. A failed
// conversion therefore leaves the destination as it was, and source and destination may be the
// same variant. Ownership follows the type tag: strings and interface pointers belong to the
// variant, while anything marked by reference does not. The Variant accessors go through the same
// conversion.
bool IsInteger(VARTYPE vt) {
  switch (vt) {
    case VT_I1: case VT_I2: case VT_I4: case VT_I8: case VT_INT:
    case VT_UI1: case VT_UI2: case VT_UI4: case VT_UI8: case VT_UINT: case VT_ERROR:
      return true;
    default: return false;
  }
}

// The value of a numeric or boolean variant as a wide integer or a real.
struct Number {
  bool real = false;
  long double value = 0;
};

// An empty variant counts as 0 and a true boolean as -1, the automation value of True. VT_NULL,
// strings, interfaces and by-reference types give false and leave the number untouched.
bool ReadNumber(const VARIANT& v, Number* n) {
  switch (v.vt) {
    case VT_EMPTY: n->value = 0; return true;
    case VT_I1: n->value = v.cVal; return true;
    case VT_UI1: n->value = v.bVal; return true;
    case VT_I2: n->value = v.iVal; return true;
    case VT_UI2: n->value = v.uiVal; return true;
    case VT_I4: case VT_INT: n->value = v.lVal; return true;
    case VT_UI4: case VT_UINT: n->value = v.ulVal; return true;
    case VT_ERROR: n->value = v.scode; return true;
    case VT_I8: n->value = static_cast<long double>(v.llVal); return true;
    case VT_UI8: n->value = static_cast<long double>(v.ullVal); return true;
    case VT_BOOL: n->value = v.boolVal ? -1 : 0; return true;
    case VT_R4: n->real = true, n->value = v.fltVal; return true;
    case VT_R8: n->real = true, n->value = v.dblVal; return true;
    default: return false;
  }
}

// Decimal text (blanks around it allowed), "True" or "False".
HRESULT ParseNumber(const std::u16string& w, Number* n) {
  std::string s = Narrow(w);
  size_t a = s.find_first_not_of(" \t"), b = s.find_last_not_of(" \t");
  // Empty or blank text is a type mismatch, not zero. After this test the trimmed text has at
  // least one character, so its first one can be read below.
  if (a == std::string::npos) return DISP_E_TYPEMISMATCH;
  s = s.substr(a, b - a + 1);
  std::string lower;
  for (char c : s) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  if (lower == "true" || lower == "false") {
    n->value = lower == "true" ? -1 : 0;
    return S_OK;
  }
  // from_chars takes a minus sign but no plus, so a leading plus is stepped over.
  const char* first = s.data() + (s[0] == '+' ? 1 : 0);
  const char* last = s.data() + s.size();
  long long i = 0;
  auto r = std::from_chars(first, last, i);
  // The whole text must be used up. "12" ends here; "2.5" stops at the point and is tried again as
  // a real, while "12abc" fails both ways and becomes a type mismatch.
  if (r.ec == std::errc() && r.ptr == last) {
    n->value = static_cast<long double>(i);
    return S_OK;
  }
  if (r.ec == std::errc::result_out_of_range) return DISP_E_OVERFLOW;
  double d = 0;
  auto rd = std::from_chars(first, last, d);
  // from_chars also understands "inf" and "nan"; the finite test turns those away as a type
  // mismatch.
  if (rd.ec == std::errc() && rd.ptr == last && std::isfinite(d)) {
    n->real = true;
    n->value = d;
    return S_OK;
  }
  return rd.ec == std::errc::result_out_of_range ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
}

template <class T>
HRESULT Fit(long double x, T* out) {
  // Reals round half to even into integers, as the system converts them.
  long double r = std::nearbyint(x);
  // The range is tested after rounding. For an unsigned byte, 255.4 rounds to 255 and fits, but
  // 255.5 rounds to 256 and overflows; ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives
  // 4. On overflow the output is not written.
  if (r < static_cast<long double>(std::numeric_limits<T>::min()) ||
      r > static_cast<long double>(std::numeric_limits<T>::max()))
    return DISP_E_OVERFLOW;
  *out = static_cast<T>(r);
  return S_OK;
}

// Fills only the value field; the caller has to set the type tag.
HRESULT WriteNumber(const Number& n, VARTYPE vt, VARIANT* d) {
  switch (vt) {
    case VT_I1: return Fit(n.value, &d->cVal);
    case VT_UI1: return Fit(n.value, &d->bVal);
    case VT_I2: return Fit(n.value, &d->iVal);
    case VT_UI2: return Fit(n.value, &d->uiVal);
    case VT_I4: case VT_INT: return Fit(n.value, &d->lVal);
    case VT_UI4: case VT_UINT: return Fit(n.value, &d->ulVal);
    case VT_ERROR: return Fit(n.value, &d->scode);
    case VT_I8: return Fit(n.value, &d->llVal);
    case VT_UI8: return Fit(n.value, &d->ullVal);
    case VT_BOOL: d->boolVal = n.value != 0 ? VARIANT_TRUE : VARIANT_FALSE; return S_OK;
    case VT_R4:
      // Checked before the cast, because converting a value beyond the range of float is
      // undefined.
      if (std::fabs(n.value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      d->fltVal = static_cast<float>(n.value);
      return S_OK;
    case VT_R8: d->dblVal = static_cast<double>(n.value); return S_OK;
    default: return DISP_E_TYPEMISMATCH;
  }
}

// Expects a variant that ReadNumber accepts, which VariantChangeType checks first; the result of
// the inner ReadNumber is ignored for that reason.
std::u16string NumberText(const VARIANT& v) {
  char buffer[64];
  std::to_chars_result r{};
  switch (v.vt) {
    case VT_BOOL: return v.boolVal ? u"True" : u"False";
    // Formatted from the float itself to get the shortest text that reads back as the same float.
    // 0.1f gives "0.1", where the value widened to double would give "0.10000000149011612".
    case VT_R4: r = std::to_chars(buffer, buffer + sizeof buffer, v.fltVal); break;
    case VT_R8: r = std::to_chars(buffer, buffer + sizeof buffer, v.dblVal); break;
    // Handled apart from the other integers because its upper half does not fit the long long used
    // for them.
    case VT_UI8: r = std::to_chars(buffer, buffer + sizeof buffer, v.ullVal); break;
    default: {
      Number n;
      ReadNumber(v, &n);
      r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(n.value));
    }
  }
  return Wide(std::string(buffer, r.ptr));
}

}  // namespace

// All zero bytes make a VT_EMPTY variant. Nothing is released, so this is for fresh storage; a
// variant that may own a string or an interface needs VariantClear.
extern "C" void VariantInit(VARIANT* v) {
  if (!v) return;
  std::memset(v, 0, sizeof *v);
}

extern "C" HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  // A by-reference variant only points at someone else's value, so there is nothing to free.
  if (!(v->vt & VT_BYREF)) {
    switch (v->vt) {
      case VT_BSTR: SysFreeString(v->bstrVal); break;
      case VT_UNKNOWN: case VT_DISPATCH:
        if (v->punkVal) v->punkVal->Release();
        break;
      default: break;
    }
  }
  // Leaves the variant empty, which makes a second clear harmless.
  VariantInit(v);
  return S_OK;
}

extern "C" HRESULT VariantCopy(VARIANT* dest, const VARIANT* source) {
  if (!dest || !source) return E_INVALIDARG;
  if (dest == source) return S_OK;
  // The copy is completed before the destination is cleared. An allocation failure thus leaves the
  // destination intact, and the source is still readable even if clearing releases the object that
  // holds it.
  VARIANT copy = *source;
  if (!(copy.vt & VT_BYREF)) {
    if (copy.vt == VT_BSTR && copy.bstrVal) {
      // The length comes from the string itself, so zeros inside the text survive.
      copy.bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (!copy.bstrVal) return E_OUTOFMEMORY;
    } else if ((copy.vt == VT_UNKNOWN || copy.vt == VT_DISPATCH) && copy.punkVal) {
      copy.punkVal->AddRef();
    }
  }
  VariantClear(dest);
  *dest = copy;
  return S_OK;
}

extern "C" HRESULT VariantChangeType(VARIANT* dest, const VARIANT* source, USHORT, VARTYPE vt) {
  if (!dest || !source) return E_INVALIDARG;
  const VARIANT* s = source;
  // Looks through one level of reference, so a variant that points at another is converted by the
  // value it points to.
  if (s->vt == (VT_BYREF | VT_VARIANT) && s->pvarVal) s = s->pvarVal;
  if (s->vt == vt) return VariantCopy(dest, s);
  VARIANT out;
  VariantInit(&out);
  out.vt = vt;
  HRESULT hr = DISP_E_TYPEMISMATCH;
  Number n;
  if (vt == VT_BSTR) {
    // Must come before the numeric branch, since ReadNumber takes an empty variant as 0 and the
    // text would become "0".
    if (s->vt == VT_EMPTY) {
      out.bstrVal = SysAllocStringLen(u"", 0);
      hr = S_OK;
    } else if (ReadNumber(*s, &n)) {
      std::u16string t = NumberText(*s);
      out.bstrVal = SysAllocStringLen(t.data(), static_cast<UINT>(t.size()));
      hr = S_OK;
    }
  } else if (vt == VT_EMPTY) {
    hr = S_OK;
  } else if (IsInteger(vt) || vt == VT_BOOL || vt == VT_R4 || vt == VT_R8) {
    if (s->vt == VT_BSTR) {
      hr = ParseNumber(Units(s->bstrVal), &n);
      if (SUCCEEDED(hr)) hr = WriteNumber(n, vt, &out);
    } else if (ReadNumber(*s, &n)) {
      hr = WriteNumber(n, vt, &out);
    }
  } else if ((vt == VT_UNKNOWN || vt == VT_DISPATCH) && (s->vt == VT_UNKNOWN || s->vt == VT_DISPATCH)) {
    // A null interface converts to a null interface; the temporary already holds null.
    if (!s->punkVal) {
      hr = S_OK;
    } else {
      // The reference gained here belongs to the temporary and passes to the destination with the
      // final assignment. A refusal is reported as a type mismatch, whatever code the object
      // returned.
      hr = s->punkVal->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                      reinterpret_cast<void**>(&out.punkVal));
      if (FAILED(hr)) hr = DISP_E_TYPEMISMATCH;
    }
  }
  if (FAILED(hr)) return hr;
  VariantClear(dest);
  *dest = out;
  return S_OK;
}

namespace platform::com {

Variant Variant::Long(LONG x) {
  Variant r;
  r.v.vt = VT_I4;
  r.v.lVal = x;
  return r;
}
Variant Variant::Short(SHORT x) {
  Variant r;
  r.v.vt = VT_I2;
  r.v.iVal = x;
  return r;
}
Variant Variant::Bool(bool x) {
  Variant r;
  r.v.vt = VT_BOOL;
  // VARIANT_TRUE is -1, so AsLong on a true value gives -1, not 1.
  r.v.boolVal = x ? VARIANT_TRUE : VARIANT_FALSE;
  return r;
}
Variant Variant::UInt(ULONG x) {
  Variant r;
  r.v.vt = VT_UI4;
  r.v.ulVal = x;
  return r;
}
Variant Variant::String(const std::u16string& s) {
  Variant r;
  r.v.vt = VT_BSTR;
  r.v.bstrVal = SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
  return r;
}
Variant Variant::Text(const std::string& s) { return String(Wide(s)); }

// The fallback covers values that cannot be converted or do not fit, such as the text "abc". An
// empty variant does convert and gives 0. The temporary is a plain integer and needs no clearing.
LONG Variant::AsLong(LONG fallback) const {
  VARIANT t;
  VariantInit(&t);
  if (FAILED(VariantChangeType(&t, &v, 0, VT_I4))) return fallback;
  return t.lVal;
}

std::u16string Variant::AsString() const {
  VARIANT t;
  VariantInit(&t);
  if (FAILED(VariantChangeType(&t, &v, 0, VT_BSTR))) return {};
  std::u16string s(t.bstrVal, SysStringLen(t.bstrVal));
  // The conversion allocated this string for the temporary, so it is freed once its characters are
  // copied.
  VariantClear(&t);
  return s;
}

// Types must match first, so a Long of 1 differs from a Short of 1. Strings compare by content and
// interfaces by pointer. Signed and unsigned integers of one width share a field, which is enough
// because equal values have equal bits.
bool Variant::operator==(const Variant& o) const {
  if (v.vt != o.v.vt) return false;
  switch (v.vt) {
    case VT_EMPTY: case VT_NULL: return true;
    case VT_BSTR: return AsString() == o.AsString();
    case VT_R4: return v.fltVal == o.v.fltVal;
    case VT_R8: return v.dblVal == o.v.dblVal;
    case VT_I1: case VT_UI1: return v.bVal == o.v.bVal;
    case VT_I2: case VT_UI2: case VT_BOOL: return v.uiVal == o.v.uiVal;
    case VT_I8: case VT_UI8: return v.ullVal == o.v.ullVal;
    case VT_UNKNOWN: case VT_DISPATCH: return v.punkVal == o.v.punkVal;
    default: return v.ulVal == o.v.ulVal;
  }
}

}  // namespace platform::com
