// The COM runtime with the Swatch server: registration, creation, dispatch,
// events, persistence, drawing, hosting in dialogs and the property frame,
// headless on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com_fixture.h"

namespace {

using namespace comtest;

std::u16string W(const std::string& s) { return Wide(s); }

// ---------------------------------------------------------------- registration and creation

TEST_F(ComTest, RegistrationWritesTheKeysAndUnregistrationRemovesThem) {
  // Nothing is registered here first, so the fixture has to have done it before the body runs.
  // RegText gives "<missing>" for an absent key, which keeps a key with an empty value apart from
  // one that is not there.
  std::string clsid = GuidText(CLSID_Swatch), key = "CLSID\\" + clsid;
  EXPECT_EQ(RegText(key), "Swatch Control");
  EXPECT_EQ(RegText(key + "\\InprocServer32"), kServer);
  EXPECT_EQ(RegText(key + "\\InprocServer32", "ThreadingModel"), "Apartment");
  EXPECT_EQ(RegText(key + "\\ProgID"), kSwatchProgId);
  EXPECT_EQ(RegText(key + "\\VersionIndependentProgID"), kSwatchIndependentProgId);
  EXPECT_EQ(RegText(key + "\\ToolboxBitmap32"), kServer + ", 1");
  EXPECT_EQ(RegText(key + "\\Version"), "1.0");
  EXPECT_NE(RegText(key + "\\Control"), "<missing>");
  EXPECT_NE(RegText(key + "\\Programmable"), "<missing>");
  // The registry holds the flags as decimal text, not hex: 0x100 + 0x20000 + 0x80 + 0x1 is written
  // as "131457".
  DWORD misc = OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
               OLEMISC_RECOMPOSEONRESIZE;
  EXPECT_EQ(RegText(key + "\\MiscStatus\\1"), std::to_string(misc));
  EXPECT_EQ(RegText(std::string(kSwatchProgId) + "\\CLSID"), clsid);
  EXPECT_EQ(RegText(std::string(kSwatchIndependentProgId) + "\\CurVer"), kSwatchProgId);
  EXPECT_EQ(RegText("CLSID\\" + GuidText(CLSID_SwatchPage) + "\\InprocServer32"), kServer);

  // Removal has to cover all three entry points: the class key and both ProgIDs. A ProgID left
  // behind would still resolve to a class that can no longer be created.
  ASSERT_EQ(CallServer("DllUnregisterServer"), S_OK);
  EXPECT_EQ(RegText(key), "<missing>");
  EXPECT_EQ(RegText(kSwatchProgId), "<missing>");
  EXPECT_EQ(RegText(kSwatchIndependentProgId), "<missing>");
  IUnknown* u = nullptr;
  EXPECT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
            REGDB_E_CLASSNOTREG);
}

TEST_F(ComTest, CreatedByClassIdAndByEitherProgId) {
  // CLSIDFromString takes a ProgID as well as a braced GUID, so one call serves all four
  // spellings. The last one is in lower case, as ProgIDs are matched without regard to case.
  for (std::string name : {GuidText(CLSID_Swatch), std::string(kSwatchProgId), std::string(kSwatchIndependentProgId),
                           std::string("vorpeltest.swatch")}) {
    SCOPED_TRACE(name);
    CLSID clsid{};
    std::u16string w = W(name);
    ASSERT_EQ(CLSIDFromString(w.c_str(), &clsid), S_OK);
    // IPersist is asked for because its GetClassID lets the object name its own class. That proves
    // which class was made, not just that creation succeeded.
    Ref<IPersist> p;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersist, p.out()), S_OK);
    CLSID made{};
    p->GetClassID(&made);
    EXPECT_EQ(made, CLSID_Swatch);
  }
  // The mapping back gives the versioned ProgID, not the independent one. The string comes from
  // the COM allocator, so the caller frees it with CoTaskMemFree.
  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_Swatch, &progId), S_OK);
  EXPECT_EQ(Narrow(std::u16string(progId)), kSwatchProgId);
  CoTaskMemFree(progId);
}

TEST_F(ComTest, CreationFailuresAnswerTheirErrors) {
  CLSID clsid;
  EXPECT_EQ(CLSIDFromProgID(u"VorpelTest.Nothing", &clsid), CO_E_CLASSSTRING);
  // The first text has only eleven digits in its last group, the second has the right length but
  // ends in letters that are not hex.
  EXPECT_EQ(CLSIDFromString(u"{5E0C6A10-3D2B-4C8E-9A41-7F3B2C1D0E0}", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(CLSIDFromString(u"{5E0C6A10-3D2B-4C8E-9A41-7F3B2C1D0EZZ}", &clsid), CO_E_CLASSSTRING);
  IUnknown* u = nullptr;
  CLSID unknown = CLSID_Swatch;
  // Flipping the lowest bit gives a well-formed class id that differs from Swatch's and is not
  // registered.
  unknown.Data1 ^= 1;
  EXPECT_EQ(CoCreateInstance(unknown, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
            REGDB_E_CLASSNOTREG);
  // The class is registered only as an in-process server, so asking for a local server finds
  // nothing even though the class id is known.
  EXPECT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_LOCAL_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
            REGDB_E_CLASSNOTREG);
  {
    Ref<IUnknown> s;
    ASSERT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, s.out()), S_OK);
    // With an outer object the caller may ask only for IUnknown. Asking for exactly that makes
    // sure the refusal is about aggregation and not about the interface.
    EXPECT_EQ(CoCreateInstance(CLSID_Swatch, s.p, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
              CLASS_E_NOAGGREGATION);
    EXPECT_EQ(s->QueryInterface(IID_IPropertyPage, reinterpret_cast<void**>(&u)), E_NOINTERFACE);
    EXPECT_EQ(u, nullptr);
  }
  // A class whose module is gone.
  HKEY k;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidText(CLSID_Swatch) + "\\InprocServer32").c_str(), 0,
                          KEY_ALL_ACCESS, &k),
            0);
  std::string gone = Root() + "/gone.so";
  // The byte count of a REG_SZ value includes the terminator, hence the size plus one.
  RegSetValueExA(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(gone.c_str()), static_cast<DWORD>(gone.size() + 1));
  RegCloseKey(k);
  // The library is still loaded from the creation above and has to go before the changed path is
  // tried. That works only because the block above has already released its object.
  CoFreeUnusedLibraries();
  EXPECT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&u)),
            CO_E_DLLNOTFOUND);
}

// Every interface of one object answers the same IUnknown, and the library
// stays loaded while an object lives.
TEST_F(ComTest, IdentityAndUnloadingFollowTheRules) {
  // Answers -1 when the library is not loaded, so that "no library" and "no objects" (0) stay
  // apart. GetModuleHandleA adds no reference to the module, so asking does not itself keep the
  // library loaded.
  auto objects = [] {
    HMODULE m = GetModuleHandleA(kServer.c_str());
    auto f = m ? platform::GetProc<int (*)()>(m, "SwatchObjects") : nullptr;
    return f ? f() : -1;
  };
  // Held as a plain pointer because the test checks what the final Release returns. NewSwatch
  // hands over one reference, so that Release has to reach 0.
  ISwatch* s = NewSwatch();
  ASSERT_NE(s, nullptr);
  {
    // COM promises a stable pointer only for IUnknown, so identity is compared through it and not
    // through the other interfaces. The scope gives these references back before the count is
    // checked below.
    Ref<IUnknown> a, b;
    Ref<IOleObject> o;
    ASSERT_EQ(s->QueryInterface(IID_IOleObject, o.out()), S_OK);
    o->QueryInterface(IID_IUnknown, a.out());
    s->QueryInterface(IID_IUnknown, b.out());
    EXPECT_EQ(a.p, b.p);
  }
  EXPECT_EQ(objects(), 1);
  CoFreeUnusedLibraries();
  EXPECT_NE(GetModuleHandleA(kServer.c_str()), nullptr);
  EXPECT_EQ(s->Release(), 0u);
  EXPECT_EQ(objects(), 0);
  CoFreeUnusedLibraries();
  EXPECT_EQ(GetModuleHandleA(kServer.c_str()), nullptr);
}

// ---------------------------------------------------------------- dispatch

TEST_F(ComTest, DispatchAnswersFromItsTable) {
  Ref<ISwatch> s;
  // Assigning the member directly takes over the reference NewSwatch returns without adding
  // another.
  s.p = NewSwatch();
  // The odd capitals show that member names are matched without regard to case. The cast is there
  // because GetIDsOfNames takes non-const strings, though it only reads them.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"bACKcOLOR")};
  DISPID id = 0;
  ASSERT_EQ(s->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
  EXPECT_EQ(id, kBackColor);
  LPOLESTR unknown[] = {const_cast<LPOLESTR>(u"Colour")};
  EXPECT_EQ(s->GetIDsOfNames(GUID_NULL, unknown, 1, 0, &id), DISP_E_UNKNOWNNAME);
  // The id still held kBackColor from the lookup before, so this shows that a failed lookup
  // overwrites it.
  EXPECT_EQ(id, DISPID_UNKNOWN);

  // Puts convert to the declared type; gets answer it.
  ASSERT_EQ(PutProperty(s.p, kSize, Variant::Text(" 42 ")), S_OK);
  Variant v;
  ASSERT_EQ(GetProperty(s.p, kSize, &v), S_OK);
  EXPECT_EQ(v.v.vt, VT_I2);
  EXPECT_EQ(v.v.iVal, 42);
  ASSERT_EQ(PutProperty(s.p, kCaption, Variant::Long(7)), S_OK);
  BSTR caption = nullptr;
  ASSERT_EQ(s->get_Caption(&caption), S_OK);  // the same state through the vtable half
  EXPECT_EQ(std::u16string(caption), u"7");
  SysFreeString(caption);

  // Arguments arrive in declaration order although passed reversed.
  ASSERT_EQ(Call(s.p, kPlace, DISPATCH_METHOD, {Variant::Short(3), Variant::Text("left")}, nullptr), S_OK);
  ASSERT_EQ(GetProperty(s.p, kCaption, &v), S_OK);
  // The 3 reached the short and "left" the string. Had the two been swapped, "left" would have met
  // the short and the call would have failed with a type mismatch.
  EXPECT_EQ(v.AsString(), u"left@3");
}

TEST_F(ComTest, DispatchErrorsFollowTheConventions) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  VARIANT args[2];
  VariantInit(&args[0]);
  VariantInit(&args[1]);
  DISPID put = DISPID_PROPERTYPUT;
  EXCEPINFO x{};
  UINT argErr = 99;
  // Calls Invoke directly, since the helpers hide the argument index and the EXCEPINFO checked
  // here. The array is captured by reference, so changes to args between calls are seen. The index
  // is reset to 99 each time, so that a 0 or 1 found afterwards must have been written by that
  // call.
  auto invoke = [&](DISPID id, WORD flags, UINT count, bool named) {
    DISPPARAMS p{args, named ? &put : nullptr, count, named ? 1u : 0u};
    argErr = 99;
    return s->Invoke(id, GUID_NULL, 0, flags, &p, nullptr, &x, &argErr);
  };
  EXPECT_EQ(invoke(99, DISPATCH_METHOD, 0, false), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(invoke(kCount, DISPATCH_PROPERTYPUT, 1, true), DISP_E_MEMBERNOTFOUND);  // read-only
  EXPECT_EQ(invoke(kBump, DISPATCH_METHOD, 2, false), DISP_E_BADPARAMCOUNT);
  args[0].vt = VT_I4;
  // A property put has to name its value DISPID_PROPERTYPUT. Without the name the value is not
  // recognised, although the count and the type would do.
  EXPECT_EQ(invoke(kSize, DISPATCH_PROPERTYPUT, 1, false), DISP_E_PARAMNOTFOUND);  // no DISPID_PROPERTYPUT
  // Place(short, BSTR): the text "x" cannot be the short, the first
  // argument, which is the last one passed.
  args[1].vt = VT_BSTR;
  args[1].bstrVal = SysAllocString(u"x");
  args[0].vt = VT_I4;
  EXPECT_EQ(invoke(kPlace, DISPATCH_METHOD, 2, false), DISP_E_TYPEMISMATCH);
  // The index counts in the array as passed, last argument first. The short is the first parameter
  // of two and so sits at index 1.
  EXPECT_EQ(argErr, 1u);
  VariantClear(&args[1]);
  args[0].vt = VT_I4;
  // A short ends at 32767, so 70000 has the right kind of type but does not fit. This gives an
  // overflow, where the text above gave a type mismatch.
  args[0].lVal = 70000;
  EXPECT_EQ(invoke(kSize, DISPATCH_PROPERTYPUT, 1, true), DISP_E_OVERFLOW);
  EXPECT_EQ(argErr, 0u);
  // VT_ERROR holding DISP_E_PARAMNOTFOUND is how Automation passes an argument that was left out.
  // The count is still right, so the error is about the parameter being required.
  args[0].vt = VT_ERROR;
  args[0].scode = DISP_E_PARAMNOTFOUND;
  EXPECT_EQ(invoke(kBump, DISPATCH_METHOD, 1, false), DISP_E_PARAMNOTOPTIONAL);

  // A failing member: DISP_E_EXCEPTION with its HRESULT and its description.
  args[0].vt = VT_I4;
  args[0].lVal = -1;
  EXPECT_EQ(invoke(kBump, DISPATCH_METHOD, 1, false), DISP_E_EXCEPTION);
  EXPECT_EQ(x.scode, E_INVALIDARG);
  EXPECT_EQ(std::u16string(x.bstrDescription), u"A bump cannot be negative.");
  EXPECT_EQ(std::u16string(x.bstrSource), u"Swatch");
  // The caller of Invoke owns the strings in the EXCEPINFO. SysFreeString accepts null, so the
  // help file can be freed whether or not it was filled in.
  SysFreeString(x.bstrDescription);
  SysFreeString(x.bstrSource);
  SysFreeString(x.bstrHelpFile);
  // Through the helper the member's own HRESULT comes back, with the error
  // information for GetErrorInfo.
  EXPECT_EQ(Call(s.p, kBump, DISPATCH_METHOD, {Variant::Long(-5)}, nullptr), E_INVALIDARG);
  IErrorInfo* info = nullptr;
  ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
  BSTR d = nullptr;
  info->GetDescription(&d);
  EXPECT_EQ(std::u16string(d), u"A bump cannot be negative.");
  SysFreeString(d);
  info->Release();
  EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);  // taken once
  Ref<ISupportErrorInfo> support;
  ASSERT_EQ(s->QueryInterface(IID_ISupportErrorInfo, support.out()), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ISwatch), S_OK);
  EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IOleObject), S_FALSE);
}

TEST_F(ComTest, ClassInformationNamesTheInterfaceAndTheEvents) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  Ref<IProvideClassInfo2> ci;
  ASSERT_EQ(s->QueryInterface(IID_IProvideClassInfo2, ci.out()), S_OK);
  GUID events{};
  // This shortcut gives a host the event interface's id without walking the type information. The
  // checks below reach the interfaces the long way, through the coclass.
  ASSERT_EQ(ci->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_EQ(events, DIID_SwatchEvents);
  Ref<ITypeInfo> coclass;
  ASSERT_EQ(ci->GetClassInfo(&coclass.p), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_EQ(attr->guid, CLSID_Swatch);
  EXPECT_EQ(attr->cImplTypes, 2);
  // The attributes belong to the type information that gave them and must go back to it before
  // attr is reused for the interface.
  coclass->ReleaseTypeAttr(attr);
  INT flags = 0;
  HREFTYPE ref = 0;
  ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags), S_OK);
  // Index 0 is the dispatch interface and index 1 the event source. With two entries, index 2 is
  // the first one out of range, as the last check of this test shows.
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT | IMPLTYPEFLAG_FSOURCE);
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
  Ref<ITypeInfo> iface;
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, &iface.p), S_OK);
  ASSERT_EQ(iface->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_ISwatch);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  iface->ReleaseTypeAttr(attr);
  BSTR name = nullptr, doc = nullptr;
  ASSERT_EQ(iface->GetDocumentation(kCaption, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"Caption");
  EXPECT_EQ(std::u16string(doc), u"The caption.");
  SysFreeString(name);
  SysFreeString(doc);
  EXPECT_EQ(coclass->GetImplTypeFlags(2, &flags), TYPE_E_ELEMENTNOTFOUND);
}

// ---------------------------------------------------------------- events

TEST_F(ComTest, EventsReachEverySinkInConnectionOrder) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  Ref<IConnectionPointContainer> c;
  ASSERT_EQ(s->QueryInterface(IID_IConnectionPointContainer, c.out()), S_OK);
  Ref<IConnectionPoint> point;
  ASSERT_EQ(c->FindConnectionPoint(DIID_SwatchEvents, &point.p), S_OK);
  std::vector<std::string> log;
  // Both sinks write to one log, which is what makes the order between them visible. They live on
  // the stack, so each has to be disconnected before the test ends or the control would keep a
  // pointer to a dead object.
  Sink first(&log, "A"), second(&log, "B");
  DWORD a = 0, b = 0;
  ASSERT_EQ(point->Advise(&second, &b), S_OK);  // B connects before A
  ASSERT_EQ(point->Advise(&first, &a), S_OK);
  EXPECT_NE(a, b);
  ASSERT_EQ(s->Bump(2), S_OK);
  // An entry reads as sink, event id and argument. The argument is the running count and not the
  // step: bumps of 2, 1 and 1 give 2, 3 and 4.
  EXPECT_EQ(log, (std::vector<std::string>{"B:1(2)", "A:1(2)"}));

  // A sink that disconnects the other while being told: the other is still
  // told this time, not the next.
  log.clear();
  // B connected first and is told first, so it removes A before A's turn. A is still told, so the
  // round must run over the connections as they stood when the event was raised. The hook stays
  // set, and in later rounds its Unadvise simply finds nothing.
  second.onCall = [&] { point->Unadvise(a); };
  s->Bump(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:1(3)", "A:1(3)"}));
  log.clear();
  s->Bump(1);
  EXPECT_EQ(log, (std::vector<std::string>{"B:1(4)"}));
  EXPECT_EQ(point->Unadvise(a), CONNECT_E_NOCONNECTION);

  // Frozen events are not raised.
  Ref<IOleControl> control;
  s->QueryInterface(IID_IOleControl, control.out());
  control->FreezeEvents(TRUE);
  log.clear();
  s->Bump(1);
  EXPECT_TRUE(log.empty());
  control->FreezeEvents(FALSE);
  // One entry after thawing, not two: the event of the frozen bump is dropped and not kept for
  // later.
  s->Bump(1);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(point->Unadvise(b), S_OK);
  EXPECT_EQ(second.refs, 0u);

  // A sink that does not speak the events' interface cannot connect.
  NotifySink wrong;
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(&wrong, &cookie), CONNECT_E_CANNOTCONNECT);
  Ref<IConnectionPoint> none;
  EXPECT_EQ(c->FindConnectionPoint(IID_ISwatch, &none.p), CONNECT_E_NOCONNECTION);
  Ref<IEnumConnectionPoints> all;
  ASSERT_EQ(c->EnumConnectionPoints(&all.p), S_OK);
  // Room for three is offered although two exist, so Next answers S_FALSE for a short result. Each
  // pointer it returns carries a reference that the loop gives back.
  IConnectionPoint* points[3] = {};
  ULONG fetched = 0;
  EXPECT_EQ(all->Next(3, points, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);  // the events and the property notices
  for (ULONG i = 0; i < fetched; ++i) points[i]->Release();
}

TEST_F(ComTest, PropertyNoticesAndRefusedEdits) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  Ref<IConnectionPointContainer> c;
  s->QueryInterface(IID_IConnectionPointContainer, c.out());
  Ref<IConnectionPoint> point;
  ASSERT_EQ(c->FindConnectionPoint(IID_IPropertyNotifySink, &point.p), S_OK);
  NotifySink sink;
  DWORD cookie = 0;
  ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
  Ref<IPersistStreamInit> persist;
  s->QueryInterface(IID_IPersistStreamInit, persist.out());
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  ASSERT_EQ(PutProperty(s.p, kSize, Variant::Short(3)), S_OK);
  ASSERT_EQ(PutProperty(s.p, kCaption, Variant::Text("a")), S_OK);
  EXPECT_EQ(sink.changed, (std::vector<DISPID>{kSize, kCaption}));
  EXPECT_EQ(persist->IsDirty(), S_OK);
  sink.refuse = true;
  // S_FALSE is a success code, so a caller that tests only with FAILED would miss the refusal. The
  // caption stays "a".
  EXPECT_EQ(PutProperty(s.p, kCaption, Variant::Text("b")), S_FALSE);
  Variant v;
  GetProperty(s.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"a");
  point->Unadvise(cookie);
}

// ---------------------------------------------------------------- persistence

void SetSample(ISwatch* s) {
  // The byte E9 is é in code page 1252 and comes back as U+00E9 in ExpectSample. A failed ASSERT
  // in this helper only leaves the helper; the calling test goes on.
  ASSERT_EQ(PutProperty(s, kCaption, Variant::Text("T\xE9st")), S_OK);
  ASSERT_EQ(PutProperty(s, kBackColor, Variant::UInt(0x00336699)), S_OK);
  ASSERT_EQ(PutProperty(s, kEnabled, Variant::Bool(false)), S_OK);
  ASSERT_EQ(PutProperty(s, kSize, Variant::Short(-12)), S_OK);
}

void ExpectSample(ISwatch* s) {
  Variant v;
  GetProperty(s, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"T\u00E9st");
  GetProperty(s, kBackColor, &v);
  EXPECT_EQ(v.AsLong(), 0x00336699);
  GetProperty(s, kEnabled, &v);
  EXPECT_EQ(v.v.boolVal, VARIANT_FALSE);
  GetProperty(s, kSize, &v);
  EXPECT_EQ(v.AsLong(), -12);
}

std::string StreamBytes(IStream* stream) {
  HGLOBAL h = nullptr;
  // EXPECT and not ASSERT, because the fatal form cannot be used in a function that returns a
  // value.
  EXPECT_EQ(GetHGlobalFromStream(stream, &h), S_OK);
  STATSTG st{};
  stream->Stat(&st, STATFLAG_NONAME);
  // The length comes from Stat because the memory block may be larger than the stream. The handle
  // still belongs to the stream and is only locked here, not freed.
  std::string bytes(static_cast<const char*>(GlobalLock(h)), static_cast<size_t>(st.cbSize));
  GlobalUnlock(h);
  return bytes;
}

TEST_F(ComTest, StreamSavesTheLayoutAndLoadsBackEqual) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  SetSample(s.p);
  Ref<IPersistStreamInit> p;
  s->QueryInterface(IID_IPersistStreamInit, p.out());
  Ref<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream.p), S_OK);
  ASSERT_EQ(p->Save(stream.p, TRUE), S_OK);
  EXPECT_EQ(p->IsDirty(), S_FALSE);

  // version, extent, then each value with its type.
  std::string expected("\x00\x03", 2);
  expected += std::string("\xD8\x13\0\0\xEC\x09\0\0", 8);   // 5080 x 2540 HIMETRIC
  expected += std::string("\x08\0\x0A\0\0\0", 6);           // VT_BSTR, 10 bytes with the terminator
  expected += std::string("T\0\xE9\0s\0t\0\0\0", 10);
  expected += std::string("\x13\0\x99\x66\x33\0", 6);       // VT_UI4
  expected += std::string("\x0B\0\0\0", 4);                 // VT_BOOL false
  expected += std::string("\x02\0\xF4\xFF", 4);             // VT_I2 -12
  EXPECT_EQ(StreamBytes(stream.p), expected);

  Ref<ISwatch> copy;
  ASSERT_EQ(CoCreateInstance(CLSID_Swatch, nullptr, CLSCTX_INPROC_SERVER, IID_ISwatch, copy.out()), S_OK);
  Ref<IPersistStreamInit> q;
  copy->QueryInterface(IID_IPersistStreamInit, q.out());
  // Saving left the position at the end, so without this the load would find nothing to read.
  stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
  ASSERT_EQ(q->Load(stream.p), S_OK);
  ExpectSample(copy.p);
}

TEST_F(ComTest, BrokenStreamsLoadNothing) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  SetSample(s.p);
  Ref<IPersistStreamInit> p;
  s->QueryInterface(IID_IPersistStreamInit, p.out());
  Ref<IStream> good;
  CreateStreamOnHGlobal(nullptr, TRUE, &good.p);
  p->Save(good.p, FALSE);
  std::string bytes = StreamBytes(good.p);

  std::string huge = bytes;
  // The length starts at offset 12, after 2 bytes of version, 8 of extent and 2 of type. The new
  // value is 0x7FFFFFFE, even as a count of UTF-16 bytes must be, but far beyond the 40 bytes
  // there are.
  huge[12] = '\xFE', huge[13] = '\xFF', huge[14] = '\xFF', huge[15] = '\x7F';  // the caption's length
  std::string later = bytes;
  later[1] = '\x04';  // a later version than ours
  // The first cut loses only the last byte, so all values but the size can still be read. The
  // caption must keep its default even then, so a load may not store values as it goes. The cut at
  // 11 ends inside the caption's type.
  for (const std::string& broken : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 11), huge, later}) {
    SCOPED_TRACE(broken.size());
    // A stream made over an existing block takes its length from the block, so the block has
    // exactly the broken length. The TRUE below hands the block to the stream to free.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, broken.size());
    std::memcpy(GlobalLock(h), broken.data(), broken.size());
    GlobalUnlock(h);
    Ref<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(h, TRUE, &stream.p), S_OK);
    Ref<ISwatch> target;
    target.p = NewSwatch();
    Ref<IPersistStreamInit> q;
    target->QueryInterface(IID_IPersistStreamInit, q.out());
    EXPECT_TRUE(FAILED(q->Load(stream.p)));
    Variant v;
    GetProperty(target.p, kCaption, &v);
    EXPECT_EQ(v.AsString(), u"Swatch");  // still as new
    GetProperty(target.p, kSize, &v);
    EXPECT_EQ(v.AsLong(), 0);
  }
}

TEST_F(ComTest, PropertyBagAndStorageRoundTrip) {
  Ref<ISwatch> s;
  s.p = NewSwatch();
  SetSample(s.p);
  Ref<IPersistPropertyBag> p;
  ASSERT_EQ(s->QueryInterface(IID_IPersistPropertyBag, p.out()), S_OK);
  Ref<IPropertyBag> bag;
  bag.p = NewPropertyBag();
  ASSERT_EQ(p->Save(bag.p, TRUE, TRUE), S_OK);
  // The extent first, then the map in order, each under its name.
  EXPECT_EQ(PropertyBagText(bag.p),
            "_cx=5080\n_cy=2540\nCaption=T\xE9st\nBackColor=3368601\nEnabled=False\nSize=-12\n");

  // The text form read back (as a dialog template gives it) loads equal.
  Ref<IPropertyBag> text;
  text.p = PropertyBagFromText(PropertyBagText(bag.p));
  Ref<ISwatch> copy;
  copy.p = NewSwatch();
  Ref<IPersistPropertyBag> q;
  copy->QueryInterface(IID_IPersistPropertyBag, q.out());
  ASSERT_EQ(q->Load(text.p, nullptr), S_OK);
  ExpectSample(copy.p);

  // A bag without some names leaves those properties alone; one whose value
  // does not convert fails.
  Ref<IPropertyBag> partial;
  // The line without an equals sign is skipped and does not fail the load, and both CR LF and LF
  // end a line. The target already holds the sample values, so a caption that survives was really
  // left alone.
  partial.p = PropertyBagFromText("Size=5\r\nnot a line\n");
  ASSERT_EQ(q->Load(partial.p, nullptr), S_OK);
  Variant v;
  GetProperty(copy.p, kSize, &v);
  EXPECT_EQ(v.AsLong(), 5);
  GetProperty(copy.p, kCaption, &v);
  EXPECT_EQ(v.AsString(), u"T\u00E9st");
  Ref<IPropertyBag> bad;
  bad.p = PropertyBagFromText("Size=lots\n");
  EXPECT_TRUE(FAILED(q->Load(bad.p, nullptr)));

  // The storage keeps the stream form as "Contents".
  Ref<IPersistStorage> ps;
  ASSERT_EQ(s->QueryInterface(IID_IPersistStorage, ps.out()), S_OK);
  Ref<IStorage> storage;
  storage.p = NewStorage();
  ASSERT_EQ(ps->Save(storage.p, FALSE), S_OK);
  Ref<IStream> contents;
  ASSERT_EQ(storage->OpenStream(u"Contents", nullptr, STGM_READ, 0, &contents.p), S_OK);
  Ref<ISwatch> third;
  third.p = NewSwatch();
  Ref<IPersistStorage> ts;
  third->QueryInterface(IID_IPersistStorage, ts.out());
  ASSERT_EQ(ts->Load(storage.p), S_OK);
  ExpectSample(third.p);
}

TEST(PropertyBagText, EscapesWhatALineCannotHold) {
  Ref<IPropertyBag> bag;
  bag.p = NewPropertyBag();
  Variant v = Variant::String(u"a\\b\nc\r\u0915\u20AC");  // U+20AC is a 1252 byte, U+0915 is not
  bag->Write(u"Text", &v.v);
  std::string text = PropertyBagText(bag.p);
  EXPECT_EQ(text, "Text=a\\\\b\\nc\\r\\u0915\x80\n");
  Ref<IPropertyBag> back;
  back.p = PropertyBagFromText(text);
  Variant r;
  // The value was written as "Text", so this also shows that names are found without regard to
  // case.
  ASSERT_EQ(back->Read(u"TEXT", &r.v, nullptr), S_OK);
  EXPECT_EQ(r.AsString(), u"a\\b\nc\r\u0915\u20AC");
  EXPECT_EQ(back->Read(u"Other", &r.v, nullptr), E_INVALIDARG);
}

// ---------------------------------------------------------------- variants, streams, GUIDs

TEST(Variants, ChangeTypeConvertsWhatTheControlsPass) {
  struct Case {
    Variant from;
    VARTYPE to;
    HRESULT hr;
    std::u16string text;  // the result as text, when it converts
  };
  // True becomes "-1" because VARIANT_TRUE has all bits set. A negative long to unsigned, and an
  // unsigned above the signed range, are overflows and do not wrap round. An empty variant
  // converts to an empty string or to 0.
  Case cases[] = {
      {Variant::Long(42), VT_BSTR, S_OK, u"42"},
      {Variant::Text(" -7 "), VT_I2, S_OK, u"-7"},
      {Variant::Text("70000"), VT_I2, DISP_E_OVERFLOW, u""},
      {Variant::Text("abc"), VT_I4, DISP_E_TYPEMISMATCH, u""},
      {Variant::Text("true"), VT_BOOL, S_OK, u"True"},
      {Variant::Bool(true), VT_I4, S_OK, u"-1"},
      {Variant::Long(-1), VT_UI4, DISP_E_OVERFLOW, u""},
      {Variant::UInt(0xFFFFFFFFu), VT_I4, DISP_E_OVERFLOW, u""},
      {Variant::Text("2.5"), VT_I4, S_OK, u"2"},  // halves round to even
      {Variant::Text("3.5"), VT_I4, S_OK, u"4"},
      {Variant::Short(5), VT_R8, S_OK, u"5"},
      {Variant(), VT_BSTR, S_OK, u""},
      {Variant(), VT_I4, S_OK, u"0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Narrow(c.from.AsString()) + " -> " + std::to_string(c.to));
    Variant out;
    EXPECT_EQ(VariantChangeType(&out.v, &c.from.v, 0, c.to), c.hr);
    // After a failed conversion the result is not looked at; the empty text in those cases is only
    // a filler.
    if (c.hr == S_OK) {
      EXPECT_EQ(out.v.vt, c.to);
      EXPECT_EQ(out.AsString(), c.text);
    }
  }
}

TEST(Streams, GrowOverTheirBlockAndFreeItWhenAsked) {
  // Taken before any stream exists and compared after the inner scope has released both the stream
  // and its clone, so a block that was not freed shows up as a higher count.
  size_t blocks = platform::GlobalBlockCount();
  {
    Ref<IStream> s;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &s.p), S_OK);
    ULONG n = 0;
    ASSERT_EQ(s->Write("hello world", 11, &n), S_OK);
    EXPECT_EQ(n, 11u);
    ULARGE_INTEGER at{};
    s->Seek(LARGE_INTEGER{6}, STREAM_SEEK_SET, &at);
    EXPECT_EQ(at.QuadPart, 6u);
    char buffer[16] = {};
    // From position 6 only 5 of the 11 bytes are left. Read delivers them and answers S_FALSE, so
    // the count has to be used and not the size asked for.
    EXPECT_EQ(s->Read(buffer, 16, &n), S_FALSE);  // short of what was asked
    EXPECT_EQ(std::string(buffer, n), "world");
    EXPECT_EQ(s->Seek(LARGE_INTEGER{-1}, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    Ref<IStream> clone;
    s->Clone(&clone.p);
    // A clone shares the bytes but has its own position, which starts where the original stood,
    // here at the end. It is moved to the start so that the "J" replaces the "h", and the change
    // is then seen through the original's block.
    clone->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    clone->Write("J", 1, nullptr);
    HGLOBAL h = nullptr;
    GetHGlobalFromStream(s.p, &h);
    EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(h)), 11), "Jello world");
    GlobalUnlock(h);
  }
  EXPECT_EQ(platform::GlobalBlockCount(), blocks);
  // With FALSE the stream only borrows the block. It must outlive the stream at its full size, and
  // the test has to free it itself.
  HGLOBAL kept = GlobalAlloc(GMEM_MOVEABLE, 4);
  {
    Ref<IStream> s;
    CreateStreamOnHGlobal(kept, FALSE, &s.p);
  }
  EXPECT_EQ(GlobalSize(kept), 4u);
  GlobalFree(kept);
}

TEST(Guids, TextRoundTrips) {
  // The text has 38 characters and a terminator, and the returned count includes the terminator.
  // With room for only 38 the answer is 0, not a shortened text.
  OLECHAR text[39];
  EXPECT_EQ(StringFromGUID2(CLSID_StockColorPage, text, 39), 39);
  EXPECT_EQ(std::u16string(text), u"{7EBDAAE1-8120-11CF-899F-00AA00688B10}");
  EXPECT_EQ(StringFromGUID2(CLSID_StockColorPage, text, 38), 0);
  CLSID back{};
  ASSERT_EQ(CLSIDFromString(u"{7ebdaae1-8120-11cf-899f-00aa00688b10}", &back), S_OK);
  EXPECT_EQ(back, CLSID_StockColorPage);
  // In turn: no braces, a last digit that is not hex, and a plus where a dash belongs. Lower-case
  // digits, by contrast, were accepted just above.
  for (const char16_t* bad : {u"7EBDAAE1-8120-11CF-899F-00AA00688B10", u"{7EBDAAE1-8120-11CF-899F-00AA00688B1G}",
                              u"{7EBDAAE1+8120-11CF-899F-00AA00688B10}"})
    EXPECT_EQ(IIDFromString(bad, &back), CO_E_CLASSSTRING);
}

}  // namespace
