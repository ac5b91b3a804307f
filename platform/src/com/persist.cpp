// Streams over global memory, property bags, storages of streams, and the
// saving and loading of property maps.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "com_internal.h"
#include "platform/com/persist.h"

using platform::com::OleGuid;


const IID IID_ISequentialStream = {0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
const IID IID_IStream = OleGuid(0x0000000C);
const IID IID_IStorage = OleGuid(0x0000000B);
const IID IID_IPersist = OleGuid(0x0000010C);
const IID IID_IPersistStream = OleGuid(0x00000109);
const IID IID_IPersistStorage = OleGuid(0x0000010A);
const IID IID_IPersistStreamInit = {0x7FD52380, 0x4E07, 0x101B, {0xAE, 0x2D, 0x08, 0x00, 0x2B, 0x2E, 0xC7, 0x13}};
const IID IID_IPropertyBag = {0x55272A00, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IPersistPropertyBag = {0x37D84F60, 0x42CB, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};
const IID IID_IErrorLog = {0x3127CA40, 0x446E, 0x11CE, {0x81, 0x35, 0x00, 0xAA, 0x00, 0x4B, 0xB8, 0x51}};

#define STG_E_FILEALREADYEXISTS (static_cast<HRESULT>(0x80030050u))
#define STGTY_STORAGE 1
#define STGTY_STREAM 2

namespace platform::com {

namespace {

// A global block shared by the streams over it (clones share it too).
struct PropertyBlock {
  // The streams hold this through shared_ptr, so the handle is freed with the last of them, and
  // only if own is set; otherwise it stays the caller's.
  PropertyBlock(HGLOBAL h, bool own) : handle(h), own(own) {}
  ~PropertyBlock() {
    if (own && handle) GlobalFree(handle);
  }
  HGLOBAL handle;
  bool own;
  // The stream's length in bytes, kept here because GlobalSize may answer more than was asked for,
  // and shared so that clones agree on the end.
  ULONGLONG size = 0;
};

// Each stream has its own position over a shared block. Growing can change the handle, so it is
// fetched from block_ and locked anew for each access, and no pointer into the block is kept
// between calls.
class HGlobalStream final : public IStream, public Counted {
 public:
  explicit HGlobalStream(std::shared_ptr<PropertyBlock> b) : block_(std::move(b)) {}
  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ISequentialStream || iid == IID_IStream)
      return Give(static_cast<IStream*>(this), out);
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return Up(); }
  ULONG Release() override { return Down(); }

  HRESULT Read(void* out, ULONG size, ULONG* read) override {
    if (!out && size) return STG_E_INVALIDPARAMETER;
    ULONG n = 0;
    // The position may lie past the end, which reads nothing. With size 10 and position 8, a read
    // of 4 gets 2 bytes and answers S_FALSE, a success code, so callers must look at the count.
    if (position_ < block_->size) n = static_cast<ULONG>(std::min<ULONGLONG>(size, block_->size - position_));
    if (n) {
      auto* p = static_cast<const uint8_t*>(GlobalLock(block_->handle));
      std::memcpy(out, p + position_, n);
      GlobalUnlock(block_->handle);
    }
    position_ += n;
    if (read) *read = n;
    return n == size ? S_OK : S_FALSE;
  }
  HRESULT Write(const void* data, ULONG size, ULONG* written) override {
    if (written) *written = 0;
    if (!data && size) return STG_E_INVALIDPARAMETER;
    if (!size) return S_OK;
    // Grows the block first. With size 4 and position 10, writing 2 bytes resizes to 12; Resize
    // fills bytes 4 to 11 with zeros, so the gap reads as zeros after the write. A failed growth
    // leaves position and contents alone.
    if (position_ + size > block_->size) {
      HRESULT hr = Resize(position_ + size);
      if (FAILED(hr)) return hr;
    }
    auto* p = static_cast<uint8_t*>(GlobalLock(block_->handle));
    std::memcpy(p + position_, data, size);
    GlobalUnlock(block_->handle);
    position_ += size;
    if (written) *written = size;
    return S_OK;
  }
  // With size 10, an origin of STREAM_SEEK_END and a move of -4 give position 6. Seeking past the
  // end is allowed and does not grow the block; that waits for a write. An unknown origin takes
  // the base -1 and is refused, as is a result below zero, with position_ unchanged.
  HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) override {
    LONGLONG base = origin == STREAM_SEEK_SET   ? 0
                    : origin == STREAM_SEEK_CUR ? static_cast<LONGLONG>(position_)
                    : origin == STREAM_SEEK_END ? static_cast<LONGLONG>(block_->size)
                                                : -1;
    if (base < 0) return STG_E_INVALIDFUNCTION;
    if (base + move.QuadPart < 0) return STG_E_INVALIDFUNCTION;
    position_ = static_cast<ULONGLONG>(base + move.QuadPart);
    if (position) position->QuadPart = position_;
    return S_OK;
  }
  HRESULT SetSize(ULARGE_INTEGER size) override { return Resize(size.QuadPart); }
  HRESULT CopyTo(IStream* to, ULARGE_INTEGER size, ULARGE_INTEGER* read, ULARGE_INTEGER* written) override {
    if (!to) return STG_E_INVALIDPARAMETER;
    // Clipped to what is left, so a caller may pass a huge size to mean the rest. The bytes pass
    // through a buffer of their own, so the target may be a stream over the same block.
    ULONGLONG n = position_ < block_->size ? std::min(size.QuadPart, block_->size - position_) : 0;
    std::vector<uint8_t> bytes(static_cast<size_t>(n));
    ULONG got = 0, put = 0;
    Read(bytes.data(), static_cast<ULONG>(n), &got);
    HRESULT hr = to->Write(bytes.data(), got, &put);
    if (read) read->QuadPart = got;
    if (written) written->QuadPart = put;
    return hr;
  }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPARAMETER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STREAM;
    stat->cbSize = block_->size;
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }
  HRESULT Clone(IStream** out) override {
    if (!out) return STG_E_INVALIDPARAMETER;
    auto* c = new HGlobalStream(block_);
    c->position_ = position_;
    *out = c;
    return S_OK;
  }
  HGLOBAL Handle() const { return block_->handle; }

 private:
  HRESULT Resize(ULONGLONG size) {
    // Sizes stop at 0x7FFFFFFF bytes, one short of 2 GB. When GlobalReAlloc fails the old block is
    // still valid, and as nothing has been stored yet the stream goes on with its old size.
    if (size > 0x7FFFFFFF) return E_OUTOFMEMORY;
    HGLOBAL h = GlobalReAlloc(block_->handle, static_cast<SIZE_T>(size), GMEM_MOVEABLE);
    if (!h) return E_OUTOFMEMORY;
    if (size > block_->size) {
      auto* p = static_cast<uint8_t*>(GlobalLock(h));
      std::memset(p + block_->size, 0, static_cast<size_t>(size - block_->size));
      GlobalUnlock(h);
    }
    block_->handle = h;
    block_->size = size;
    return S_OK;
  }
  std::shared_ptr<PropertyBlock> block_;
  ULONGLONG position_ = 0;
};

}  // namespace
}  // namespace platform::com

using namespace platform::com;

// A null block makes a new, empty one; a given block starts with its whole GlobalSize as content,
// which can exceed what was asked for. Without deleteOnRelease the caller must free the block,
// asking GetHGlobalFromStream for the handle since growth may have changed it.
extern "C" HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, IStream** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  bool fresh = block == nullptr;
  if (fresh) block = GlobalAlloc(GMEM_MOVEABLE, 0);
  if (!block) return E_OUTOFMEMORY;
  auto b = std::make_shared<PropertyBlock>(block, deleteOnRelease != FALSE);
  b->size = fresh ? 0 : GlobalSize(block);
  *out = new HGlobalStream(std::move(b));
  return S_OK;
}

extern "C" HRESULT GetHGlobalFromStream(IStream* stream, HGLOBAL* block) {
  if (!stream || !block) return E_INVALIDARG;
  // Only our own streams are made over a block.
  IStream* s = nullptr;
  if (FAILED(stream->QueryInterface(IID_IStream, reinterpret_cast<void**>(&s)))) return E_INVALIDARG;
  auto* h = dynamic_cast<HGlobalStream*>(s);
  s->Release();
  if (!h) return E_INVALIDARG;
  *block = h->Handle();
  return S_OK;
}

namespace platform::com {

namespace {

std::u16string Folded(const std::u16string& s) {
  std::u16string r = s;
  for (auto& c : r)
    if (c >= u'A' && c <= u'Z') c += 32;
  return r;
}

// Names match without regard to ASCII case by a walk through a list, not a map, because
// PropertyBagText writes the items in the order in which they came.
class Bag final : public CountedInterface<IPropertyBag> {
 public:
  Bag() : CountedInterface(IID_IPropertyBag) {}
  // A value asked for in a type converts to it; E_INVALIDARG for a name the
  // bag lacks.
  HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override {
    if (!name || !value) return E_POINTER;
    const Variant* v = Find(Units(name));
    if (!v) return E_INVALIDARG;
    VARTYPE want = value->vt;  // only the type is given; the rest may be anything
    // VariantInit rather than VariantClear: clearing would free whatever pointer the caller's
    // unset fields happen to hold.
    VariantInit(value);
    HRESULT hr = want == VT_EMPTY ? VariantCopy(value, &v->v) : VariantChangeType(value, &v->v, 0, want);
    if (FAILED(hr)) {
      if (log) {
        EXCEPINFO x{};
        x.scode = hr;
        log->AddError(name, &x);
      }
      // Not the code of the failed conversion: LoadPropertiesFromBag takes E_INVALIDARG to mean a
      // missing name and would pass over the error.
      return E_FAIL;
    }
    return S_OK;
  }
  HRESULT Write(LPCOLESTR name, VARIANT* value) override {
    if (!name || !value) return E_POINTER;
    std::u16string n = Units(name);
    Variant v;
    HRESULT hr = VariantCopy(&v.v, value);
    if (FAILED(hr)) return hr;
    // A rewrite keeps the place and the spelling of the first write: after "Color" and then
    // "COLOR" there is one item, still named "Color", with the later value.
    for (auto& [k, old] : items_)
      if (Folded(k) == Folded(n)) return old = v, S_OK;
    items_.emplace_back(n, v);
    return S_OK;
  }
  const Variant* Find(const std::u16string& n) const {
    for (auto& [k, v] : items_)
      if (Folded(k) == Folded(n)) return &v;
    return nullptr;
  }
  std::vector<std::pair<std::u16string, Variant>> items_;  // in the order written
};

// Text of a value: 1252 bytes as they are; '\' escapes itself, line ends,
// zeros and units that have no 1252 byte ("\uXXXX").
std::string EscapeText(const std::u16string& s) {
  std::string r;
  for (char16_t c : s) {
    std::u16string one(1, c);
    std::string b = Narrow(one);
    if (c == u'\\') r += "\\\\";
    else if (c == u'\n') r += "\\n";
    else if (c == u'\r') r += "\\r";
    else if (c == 0) r += "\\0";
    else if (b.size() == 1 && Wide(b) == one) r += b;
    else {
      char u[8];
      std::snprintf(u, sizeof u, "\\u%04X", static_cast<unsigned>(c));
      r += u;
    }
  }
  return r;
}

// Ordinary bytes gather in plain and are widened in runs; flush runs before an escape adds its
// unit, which keeps the order. A single backslash at the very end stands for itself.
std::u16string UnescapeText(const std::string& s) {
  std::u16string r;
  std::string plain;
  auto flush = [&] {
    r += Wide(plain);
    plain.clear();
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      plain += s[i];
      continue;
    }
    char e = s[++i];
    flush();
    if (e == 'n') r += u'\n';
    else if (e == 'r') r += u'\r';
    else if (e == '0') r += u'\0';
    else if (e == 'u' && i + 4 < s.size()) {
      unsigned v = 0;
      bool ok = true;
      for (int k = 1; ok && k <= 4; ++k) {
        char h = s[i + k];
        int d = h >= '0' && h <= '9'   ? h - '0'
                : h >= 'A' && h <= 'F' ? h - 'A' + 10
                : h >= 'a' && h <= 'f' ? h - 'a' + 10
                                       : -1;
        ok = d >= 0;
        v = v * 16 + static_cast<unsigned>(d);
      }
      if (ok) {
        r += static_cast<char16_t>(v);
        i += 4;
      } else {
        r += u'u';
      }
    } else {
      plain += e;  // "\\" and any other escaped byte stand for themselves
    }
  }
  flush();
  return r;
}

}  // namespace

IPropertyBag* NewPropertyBag() { return new Bag; }

// Reads lines of name=value, split at the first '=', so a value may hold further ones. Values go
// in as strings and take their type when Bag::Read converts them. Bag::Write handles repeated
// names, so the last line wins.
IPropertyBag* PropertyBagFromText(const std::string& text) {
  auto* bag = new Bag;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    if (eq == std::string::npos || eq == 0) continue;  // not a value line
    Variant v = Variant::String(UnescapeText(line.substr(eq + 1)));
    std::u16string name = Wide(line.substr(0, eq));
    bag->Write(name.c_str(), &v.v);
  }
  return bag;
}

std::string PropertyBagText(IPropertyBag* bag) {
  auto* b = dynamic_cast<Bag*>(bag);
  if (!b) return {};
  std::string r;
  for (auto& [name, value] : b->items_) r += EscapeText(name) + "=" + EscapeText(value.AsString()) + "\n";
  return r;
}

// ---------------------------------------------------------------- storage

namespace {

// A flat set of named streams, kept as blocks rather than as stream objects: each open makes a new
// stream at position zero over the shared block, so two openers see each other's writes. Names are
// compared exactly, case included.
class Storage final : public CountedInterface<IStorage> {
 public:
  Storage() : CountedInterface(IID_IStorage) {}

  HRESULT CreateStream(LPCOLESTR name, DWORD mode, DWORD, DWORD, IStream** out) override {
    if (!name || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    std::u16string n = Units(name);
    if (n.empty()) return STG_E_INVALIDPARAMETER;
    if (streams_.count(n) && !(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    auto b = std::make_shared<PropertyBlock>(GlobalAlloc(GMEM_MOVEABLE, 0), true);
    if (!b->handle) return E_OUTOFMEMORY;
    // With STGM_CREATE an existing name gets a new, empty block. Streams already open on the old
    // one keep it alive and no longer share with the storage.
    streams_[n] = b;
    *out = new HGlobalStream(b);
    return S_OK;
  }
  HRESULT OpenStream(LPCOLESTR name, void*, DWORD, DWORD, IStream** out) override {
    if (!name || !out) return STG_E_INVALIDPARAMETER;
    *out = nullptr;
    auto it = streams_.find(Units(name));
    if (it == streams_.end()) return STG_E_FILENOTFOUND;
    *out = new HGlobalStream(it->second);
    return S_OK;
  }
  HRESULT CreateStorage(LPCOLESTR, DWORD, DWORD, DWORD, IStorage**) override { return STG_E_INVALIDFUNCTION; }
  HRESULT OpenStorage(LPCOLESTR, IStorage*, DWORD, void*, DWORD, IStorage**) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT CopyTo(DWORD, const IID*, void*, IStorage* to) override {
    if (!to) return STG_E_INVALIDPARAMETER;
    for (auto& [name, block] : streams_) {
      IStream* s = nullptr;
      // Streams of the same name in the target are replaced when it honours STGM_CREATE, as this
      // class does; others there stay. The first failure ends the copy with the earlier streams
      // already written.
      HRESULT hr = to->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE, 0, 0, &s);
      if (FAILED(hr)) return hr;
      HGlobalStream source(block);
      hr = source.CopyTo(s, ULARGE_INTEGER{block->size}, nullptr, nullptr);
      s->Release();
      if (FAILED(hr)) return hr;
    }
    return to->SetClass(clsid_);
  }
  HRESULT MoveElementTo(LPCOLESTR, IStorage*, LPCOLESTR, DWORD) override { return STG_E_INVALIDFUNCTION; }
  HRESULT Commit(DWORD) override { return S_OK; }
  HRESULT Revert() override { return S_OK; }
  HRESULT EnumElements(DWORD, void*, DWORD, void**) override { return E_NOTIMPL; }
  HRESULT DestroyElement(LPCOLESTR name) override {
    return name && streams_.erase(Units(name)) ? S_OK : STG_E_FILENOTFOUND;
  }
  HRESULT RenameElement(LPCOLESTR from, LPCOLESTR to) override {
    if (!from || !to) return STG_E_INVALIDPARAMETER;
    auto it = streams_.find(Units(from));
    if (it == streams_.end()) return STG_E_FILENOTFOUND;
    if (streams_.count(Units(to))) return STG_E_FILEALREADYEXISTS;
    // This copy keeps the block alive between erasing the old name and adding the new one.
    auto b = it->second;
    streams_.erase(it);
    streams_[Units(to)] = b;
    return S_OK;
  }
  HRESULT SetElementTimes(LPCOLESTR, const FILETIME*, const FILETIME*, const FILETIME*) override { return S_OK; }
  HRESULT SetClass(REFCLSID clsid) override { return clsid_ = clsid, S_OK; }
  HRESULT SetStateBits(DWORD, DWORD) override { return S_OK; }
  HRESULT Stat(STATSTG* stat, DWORD) override {
    if (!stat) return STG_E_INVALIDPARAMETER;
    std::memset(stat, 0, sizeof *stat);
    stat->type = STGTY_STORAGE;
    stat->clsid = clsid_;
    stat->grfMode = STGM_READWRITE;
    return S_OK;
  }

 private:
  std::map<std::u16string, std::shared_ptr<PropertyBlock>> streams_;
  CLSID clsid_{};
};

}  // namespace

IStorage* NewStorage() { return new Storage; }

// ---------------------------------------------------------------- typed values

namespace {

// Bytes of the value in the stream. -1 marks types with no fixed size, which the callers refuse;
// they deal with VT_BSTR before asking.
int FixedSize(VARTYPE vt) {
  switch (vt) {
    case VT_EMPTY: case VT_NULL: return 0;
    case VT_I1: case VT_UI1: return 1;
    case VT_I2: case VT_UI2: case VT_BOOL: return 2;
    case VT_I4: case VT_UI4: case VT_R4: case VT_INT: case VT_UINT: case VT_ERROR: return 4;
    case VT_I8: case VT_UI8: case VT_R8: case VT_CY: case VT_DATE: return 8;
    default: return -1;
  }
}

HRESULT WriteAll(IStream* to, const void* p, ULONG n) {
  ULONG done = 0;
  HRESULT hr = to->Write(p, n, &done);
  return FAILED(hr) ? hr : done == n ? S_OK : STG_E_INVALIDFUNCTION;
}

HRESULT ReadAll(IStream* from, void* p, ULONG n) {
  ULONG done = 0;
  // A short read comes back as S_FALSE, which FAILED lets through, so the count decides.
  HRESULT hr = from->Read(p, n, &done);
  return FAILED(hr) ? hr : done == n ? S_OK : STG_E_READFAULT;
}

}  // namespace

// Writes the two-byte type and then the value. A BSTR has a four-byte count that includes the
// terminator: "Hi" is type 8, count 6, then 6 bytes. A null BSTR has count 0 and an empty one
// count 2, so the two stay distinct.
HRESULT WriteVariant(IStream* to, const VARIANT& value) {
  if (!to) return E_POINTER;
  VARTYPE vt = value.vt;
  HRESULT hr = WriteAll(to, &vt, 2);
  if (FAILED(hr)) return hr;
  if (vt == VT_BSTR) {
    UINT units = SysStringLen(value.bstrVal);
    uint32_t bytes = value.bstrVal ? (units + 1) * 2 : 0;
    hr = WriteAll(to, &bytes, 4);
    if (SUCCEEDED(hr) && bytes) hr = WriteAll(to, value.bstrVal, bytes);  // the terminator follows every BSTR
    return hr;
  }
  int n = FixedSize(vt);
  if (n < 0) return DISP_E_BADVARTYPE;
  return n ? WriteAll(to, &value.llVal, static_cast<ULONG>(n)) : S_OK;
}

// A BSTR's length is checked against what the stream holds, read a piece at
// a time, so a broken length fails with STG_E_READFAULT instead of asking
// for gigabytes.
HRESULT ReadVariant(IStream* from, VARIANT* value) {
  if (!from || !value) return E_POINTER;
  VariantClear(value);
  VARTYPE vt = 0;
  HRESULT hr = ReadAll(from, &vt, 2);
  if (FAILED(hr)) return hr;
  if (vt == VT_BSTR) {
    uint32_t bytes = 0;
    hr = ReadAll(from, &bytes, 4);
    if (FAILED(hr)) return hr;
    value->vt = VT_BSTR;
    if (!bytes) return S_OK;  // a null BSTR
    if (bytes % 2) return STG_E_READFAULT;
    std::u16string text;
    for (uint32_t left = bytes; left;) {
      uint32_t piece = std::min<uint32_t>(left, 1u << 16);
      std::u16string part(piece / 2, u'\0');
      hr = ReadAll(from, part.data(), piece);
      if (FAILED(hr)) {
        // vt already says VT_BSTR but no string was allocated; without the reset a later
        // VariantClear could free a pointer that is not one.
        VariantInit(value);
        return hr;
      }
      text += part;
      left -= piece;
    }
    if (text.back() == 0) text.pop_back();
    value->bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return S_OK;
  }
  int n = FixedSize(vt);
  if (n < 0) return DISP_E_BADVARTYPE;
  if (n) hr = ReadAll(from, &value->llVal, static_cast<ULONG>(n));
  if (SUCCEEDED(hr)) value->vt = vt;
  return hr;
}

// ---------------------------------------------------------------- property maps

namespace {
constexpr WORD kStreamVersion = 0x0300;

// The values of the map through the object's gets, converted to the map's
// types.
HRESULT Gather(IDispatch* object, const PropertyMap& map, std::vector<Variant>* values) {
  // values ends up in the order of the map, one for each entry, and callers pair the two by index.
  // VT_VARIANT entries keep the type the get gave. The first get or conversion that fails ends the
  // work.
  for (const PropertyMapEntry& e : map) {
    Variant v, t;
    HRESULT hr = GetProperty(object, e.id, &v);
    if (FAILED(hr)) return hr;
    hr = e.vt == VT_VARIANT ? VariantCopy(&t.v, &v.v) : VariantChangeType(&t.v, &v.v, 0, e.vt);
    if (FAILED(hr)) return hr;
    values->push_back(t);
  }
  return S_OK;
}
}  // namespace

HRESULT SaveProperties(IDispatch* object, const PropertyMap& map, const SIZE& extent, IStream* to) {
  if (!object || !to) return E_POINTER;
  std::vector<Variant> values;
  // Gathering comes before the first write, so a get that fails leaves the stream untouched. The
  // layout is version, width and height, then the values with no names or ids, so loading needs a
  // map with the same entries in the same order.
  HRESULT hr = Gather(object, map, &values);
  if (FAILED(hr)) return hr;
  LONG size[2] = {extent.cx, extent.cy};
  hr = WriteAll(to, &kStreamVersion, 2);
  if (SUCCEEDED(hr)) hr = WriteAll(to, size, 8);
  for (size_t i = 0; SUCCEEDED(hr) && i < values.size(); ++i) hr = WriteVariant(to, values[i].v);
  return hr;
}

// Everything is read before anything is put, so a cut or broken stream
// changes no property.
HRESULT LoadProperties(IDispatch* object, const PropertyMap& map, SIZE* extent, IStream* from) {
  if (!object || !from) return E_POINTER;
  WORD version = 0;
  LONG size[2];
  HRESULT hr = ReadAll(from, &version, 2);
  if (SUCCEEDED(hr) && version > kStreamVersion) hr = E_FAIL;  // a later layout than ours
  if (SUCCEEDED(hr)) hr = ReadAll(from, size, 8);
  std::vector<Variant> values(map.size());
  for (size_t i = 0; SUCCEEDED(hr) && i < map.size(); ++i) hr = ReadVariant(from, &values[i].v);
  if (FAILED(hr)) return hr;
  if (extent) *extent = SIZE{size[0], size[1]};
  // Puts stop at the first failure; properties put before it keep their new values, and extent is
  // already set.
  for (size_t i = 0; i < map.size(); ++i) {
    hr = PutProperty(object, map[i].id, values[i]);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

HRESULT SavePropertiesToBag(IDispatch* object, const PropertyMap& map, IPropertyBag* bag) {
  if (!object || !bag) return E_POINTER;
  std::vector<Variant> values;
  HRESULT hr = Gather(object, map, &values);
  for (size_t i = 0; SUCCEEDED(hr) && i < map.size(); ++i) {
    std::u16string n = Wide(map[i].name);
    hr = bag->Write(n.c_str(), &values[i].v);
  }
  return hr;
}

// Unlike LoadProperties this puts each value as soon as it is read, so a failure leaves the
// earlier entries changed.
HRESULT LoadPropertiesFromBag(IDispatch* object, const PropertyMap& map, IPropertyBag* bag, IErrorLog* log) {
  if (!object || !bag) return E_POINTER;
  for (const PropertyMapEntry& e : map) {
    std::u16string n = Wide(e.name);
    Variant v;
    v.v.vt = e.vt == VT_VARIANT ? VARTYPE{VT_EMPTY} : e.vt;
    HRESULT hr = bag->Read(n.c_str(), &v.v, log);
    if (hr == E_INVALIDARG) continue;  // not in the bag: left as it is
    if (FAILED(hr)) return hr;
    hr = PutProperty(object, e.id, v);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace platform::com
