// The editor control as a COM object: registration, creation, its dispatch
// members, events, change notices, persistence, and what it adds as a control.
#include <gtest/gtest.h>

#include <cstring>

#include "com_fixture.h"
#include "devanagari.h"
#include "lsan_suppressions.h"

namespace sorventtest {
namespace {

using testsupport::RegText;

// Drives the editor control from outside, through its COM interfaces, the registry and a
// container's drawing, and checks what comes back. The tests cross two routes to one state: a
// value put by dispatch is read through the dual interface, and a control saved to a stream or bag
// is loaded into a second one. Dirty state and change notices are read from separate interfaces of
// the same object, so a put can be seen to affect one and not the other. Where order matters, as
// in saving, rewinding and loading a stream, the later steps depend on the earlier ones.
TEST_F(ControlTest, RegistrationWritesTheKeys) {
  const std::string control = "CLSID\\{C630B9CF-484A-11D5-A46A-00105A9CC418}";
  const std::string page = "CLSID\\{B27B46BA-49A3-11D5-9DA4-00902761BD36}";
  const struct {
    std::string key;
    const char* name;
    std::string value;
  } keys[] = {
      {control, nullptr, "SorventCtl2 Class"},
      {control + "\\ProgID", nullptr, "Sorvent2.SorventCtl2.1"},
      {control + "\\VersionIndependentProgID", nullptr, "Sorvent2.SorventCtl2"},
      {control + "\\Programmable", nullptr, ""},
      {control + "\\InprocServer32", "ThreadingModel", "Apartment"},
      {control + "\\Control", nullptr, ""},
      {control + "\\Insertable", nullptr, ""},
      {control + "\\MiscStatus", nullptr, "0"},
      {control + "\\MiscStatus\\1", nullptr, "131473"},
      {control + "\\TypeLib", nullptr, "{C630B9C0-484A-11D5-A46A-00105A9CC418}"},
      {control + "\\Version", nullptr, "1.0"},
      {"Sorvent2.SorventCtl2.1\\Insertable", nullptr, ""},
      {"Sorvent2.SorventCtl2\\CurVer", nullptr, "Sorvent2.SorventCtl2.1"},
      {page + "\\ProgID", nullptr, "Sorvent2.SorventPropPage.1"},
      {page + "\\VersionIndependentProgID", nullptr, "Sorvent2.SorventPropPage"},
      {page + "\\Programmable", nullptr, ""},
      {page + "\\InprocServer32", "ThreadingModel", "Apartment"},
  };
  // A null name stands for the key's default value. InprocServer32 is listed with ThreadingModel
  // instead, because its default value is the module's path, which depends on where the module
  // lies and is checked below.
  for (const auto& k : keys) EXPECT_EQ(RegText(k.key, k.name), k.value) << k.key;
  const std::string module = RegText(control + "\\InprocServer32");
  EXPECT_NE(module.find("sorvent2"), std::string::npos);
  // Built from the path just read, so the two keys must name the same module wherever it was
  // built.
  EXPECT_EQ(RegText(control + "\\ToolboxBitmap32"), module + ", 101");
  EXPECT_EQ(RegText(page + "\\Control"), "<missing>");
  // Unregistering comes last because it removes the keys that the checks above read. The class key
  // and the versioned ProgID stand for the rest.
  EXPECT_EQ(CallServer("DllUnregisterServer"), S_OK);
  EXPECT_EQ(RegText(control), "<missing>");
  EXPECT_EQ(RegText("Sorvent2.SorventCtl2.1"), "<missing>");
}

TEST_F(ControlTest, CreatedByClassIdAndProgId) {
  Ref<ISorventCtl2> byClass;
  byClass.p = NewControl();
  ASSERT_NE(byClass.p, nullptr);
  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Sorvent2.SorventCtl2", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_SorventCtl2);
  // The same variable now holds the page's class, and the creation below uses it, so the page is
  // made from what its ProgID resolved to.
  ASSERT_EQ(CLSIDFromProgID(u"Sorvent2.SorventPropPage.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_SorventPropPage);
  Ref<IPropertyPage> page;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPropertyPage, page.out()), S_OK);
  // The class information names the event interface.
  Ref<IProvideClassInfo2> info;
  ASSERT_EQ(byClass->QueryInterface(IID_IProvideClassInfo2, info.out()), S_OK);
  GUID events{};
  EXPECT_EQ(info->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &events), S_OK);
  EXPECT_EQ(events, DIID__ISorventCtl2Events);
}

// The members of the automation interface, each by its name and dispid, its
// kind and its help string, and each answering a call.
TEST_F(ControlTest, EveryDispatchMemberAnswers) {
  // Dispids 2 and 4 are gaps in the numbering. 37 members are read and written and 14 have a
  // single kind, which makes 37 * 2 + 14 = 88 accessors.
  const struct {
    DISPID id;
    const char* name;
    const char* kinds;  // g get, p put, m method
  } members[] = {
    {0, "Text", "gp"},
    {1, "Static", "gp"},
    {3, "ASCII2VARNIP", "g"},
    {5, "EngFontSize", "gp"},
    {6, "ILanguage", "gp"},
    {7, "ILFont", "gp"},
    {8, "EngFont", "gp"},
    {9, "ILFontSize", "gp"},
    {10, "HRef", "gp"},
    {11, "SingleLine", "gp"},
    {12, "BGColor", "gp"},
    {13, "SwitchKey", "gp"},
    {14, "ToggleLanguage", "gp"},
    {15, "TestErrorEvent", "m"},
    {16, "DefLanguage", "gp"},
    {17, "Border", "gp"},
    {18, "SetSize", "m"},
    {19, "Language", "gp"},
    {20, "CurrWord", "gp"},
    {21, "CurrWordPhonetic", "g"},
    {22, "CurrSyllable", "g"},
    {23, "ILKeyboard", "gp"},
    {24, "HTMLText", "gp"},
    {25, "GetSelectedText", "g"},
    {26, "ILFontFilename", "gp"},
    {27, "IsOK", "gp"},
    {28, "HasIL", "gp"},
    {29, "InsertText", "p"},
    {30, "PersistFilename", "gp"},
    {31, "Print", "m"},
    {32, "ClearText", "m"},
    {33, "RightPrintHeader", "gp"},
    {34, "LeftPrintHeader", "gp"},
    {35, "HTML", "gp"},
    {36, "PhoneticText", "gp"},
    {37, "TextColor", "gp"},
    {38, "Keyboards", "g"},
    {39, "Numeric", "gp"},
    {40, "MaxLength", "gp"},
    {41, "Unicode", "gp"},
    {42, "Enabled", "gp"},
    {43, "Locked", "gp"},
    {44, "RTF", "gp"},
    {45, "ScrollBars", "gp"},
    {46, "Appearance", "gp"},
    {47, "PCISCII", "gp"},
    {48, "SevenBitISCII", "gp"},
    {49, "PrintText", "m"},
    {50, "PlainSevenBitIscii", "g"},
    {51, "PlainISCII", "g"},
    {52, "PlainPCISCII", "g"},
  };
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  ASSERT_NE(c.p, nullptr);
  Ref<ITypeInfo> type;
  ASSERT_EQ(c->GetTypeInfo(0, 0, &type.p), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(type->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, IID_ISorventCtl2);
  // The type library describes a get and a put of one property as two functions, so this is the
  // number of kinds in the table, not of its rows. A member added to the interface changes this
  // number and the total after the loop.
  EXPECT_EQ(attr->cFuncs, 88);
  type->ReleaseTypeAttr(attr);
  size_t count = 0;
  for (const auto& m : members) {
    SCOPED_TRACE(m.name);
    // Adds one for each letter, to be held against the function count once all rows are through.
    count += std::strlen(m.kinds);
    std::u16string name = platform::com::Wide(m.name);
    LPOLESTR names[] = {name.data()};
    DISPID id = -1;
    ASSERT_EQ(c->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), S_OK);
    EXPECT_EQ(id, m.id);
    BSTR help = nullptr;
    EXPECT_EQ(type->GetDocumentation(m.id, nullptr, &help, nullptr, nullptr), S_OK);
    // The help string is the kind and the name. Member 50 is the exception: its help string spells
    // ISCII in capitals while its name does not.
    const std::string expected = std::string(std::strchr(m.kinds, 'm') ? "method " : "property ") +
                                 (m.id == 50 ? "PlainSevenBitISCII" : m.name);
    EXPECT_EQ(Narrow(help), expected);
    SysFreeString(help);
    for (const char* k = m.kinds; *k; ++k) {
      Variant result;
      HRESULT hr;
      if (*k == 'g') {
        std::vector<Variant> args;
        if (m.id == 3) args.push_back(Variant::Text("x"));  // ASCII2VARNIP takes the text
        hr = platform::com::Call(c.p, m.id, DISPATCH_PROPERTYGET, args, &result);
      } else if (*k == 'p') {
        // InsertText, HTML and RTF are given an empty text. The other puts get the number 0, even
        // those that hold text, so these have to take a Long without failing.
        hr = platform::com::PutProperty(c.p, m.id, m.id == 29 || m.id == 35 || m.id == 44 ? Variant::Text("")
                                                                                           : Variant::Long(0));
      } else {
        std::vector<Variant> args;
        if (m.id == 18) args = {Variant::Long(20), Variant::Long(10)};  // SetSize
        // The answer is queued before the call because the message comes up inside it, and the
        // call does not return until the message is answered.
        if (m.id == 15) platform::QueueMessageBoxAnswer(IDOK);           // TestErrorEvent's message
        hr = platform::com::Call(c.p, m.id, DISPATCH_METHOD, args, &result);
      }
      // S_FALSE passes as well, since 0 or an empty text need not be a useful value for every
      // member. What is tested is that the call reaches a member, not what the member does with
      // it.
      EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << *k << " " << std::hex << hr;
    }
  }
  EXPECT_EQ(count, 88u);
  // An unknown name and an unknown member.
  std::u16string unknown = u"NoSuchMember";
  LPOLESTR names[] = {unknown.data()};
  DISPID id = 0;
  EXPECT_EQ(c->GetIDsOfNames(GUID_NULL, names, 1, 0, &id), DISP_E_UNKNOWNNAME);
  Variant result;
  // Dispid 2 is one of the gaps in the table.
  EXPECT_EQ(platform::com::GetProperty(c.p, 2, &result), DISP_E_MEMBERNOTFOUND);
}

// Properties set through dispatch read back through the dual interface and
// the other way, as a host's script and its code meet.
TEST_F(ControlTest, DispatchAndTheDualInterfaceAgree) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  const struct {
    DISPID id;
    Variant value;
  } puts[] = {
      {5, Variant::Long(14)},  {9, Variant::Long(20)},     {40, Variant::Long(7)},       {11, Variant::Long(1)},
      {45, Variant::Short(3)}, {46, Variant::Short(0)},    {37, Variant::UInt(0xFF)},    {16, Variant::Long(0)},
      {0, Variant::Text("\xEF\x40" "abc")}, {30, Variant::Text("keep.aci")}, {34, Variant::Text("Left")},
  };
  for (const auto& p : puts) {
    SCOPED_TRACE(p.id);
    EXPECT_EQ(platform::com::PutProperty(c.p, p.id, p.value), S_OK);
    Variant back;
    EXPECT_EQ(platform::com::GetProperty(c.p, p.id, &back), S_OK);
    // Compared as text, so the type of the returned variant does not matter: a 3 put as a Short
    // and read back as a Long still agrees.
    EXPECT_EQ(back.AsString(), p.value.AsString());
  }
  // The loop left MaxLength at 7 and ScrollBars at 3 through dispatch. Here they are read through
  // the interface's own methods.
  long value = 0;
  c->get_MaxLength(&value);
  EXPECT_EQ(value, 7);
  short bars = 0;
  c->get_ScrollBars(&bars);
  EXPECT_EQ(bars, 3);
  // Locked and Static are one flag.
  c->put_Locked(1);
  c->get_Static(&value);
  EXPECT_EQ(value, 1);
  // A persisted name that reaches out of the temporary folder is refused.
  EXPECT_EQ(platform::com::PutProperty(c.p, 30, Variant::Text("../x")), S_FALSE);
}

TEST_F(ControlTest, PutsTellTheirChangesExceptWhereTheyMayNot) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  // Declared before the connection that points to it, so that it is destroyed after the
  // connection.
  NotifySink changes;
  Connection connection(c.p, IID_IPropertyNotifySink, &changes);
  ASSERT_TRUE(connection.Connected());
  Ref<IPersistStreamInit> persist;
  c->QueryInterface(IID_IPersistStreamInit, persist.out());
  // A new control starts clean. Without this the check for S_OK further down would prove nothing
  // about the puts.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  BSTR text = SysAllocString(u"x");
  c->put_Text(text);
  c->put_Unicode(text);  // a change of Text
  c->put_Locked(1);
  c->put_SwitchKey(3);
  c->put_HTML(text);
  c->put_RTF(text);
  SysFreeString(text);
  // Six puts give three notices: Text, then Unicode under Text's dispid 0, then Locked under 43.
  // SwitchKey, HTML and RTF add none, and the order is that of the puts.
  EXPECT_EQ(changes.changed, (std::vector<DISPID>{0, 0, 43}));
  EXPECT_EQ(persist->IsDirty(), S_OK);
  // SwitchKey alone marks the control as changed, without a notice.
  Ref<ISorventCtl2> other;
  // A second control is needed because the first is already dirty from its Text, so SwitchKey's
  // own effect could not be seen there.
  other.p = NewControl();
  NotifySink quiet;
  Connection second(other.p, IID_IPropertyNotifySink, &quiet);
  Ref<IPersistStreamInit> otherPersist;
  other->QueryInterface(IID_IPersistStreamInit, otherPersist.out());
  other->put_SwitchKey(1);
  EXPECT_TRUE(quiet.changed.empty());
  EXPECT_EQ(otherPersist->IsDirty(), S_OK);
}

// The stream: the version word, the extent, then the 19 properties typed,
// in their order; a new control loads it back.
TEST_F(ControlTest, TheStreamStartsWithItsVersionAndRoundTrips) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  // Four UTF-16 units. The byte length checked below follows from this text, so changing one means
  // changing the other.
  BSTR text = SysAllocString(u"\u00EF@ab");
  c->put_Text(text);
  SysFreeString(text);
  c->put_ILFontSize(24);
  c->put_ScrollBars(3);
  c->put_SingleLine(1);
  c->put_TextColor(0x00FF00);
  Ref<IPersistStreamInit> persist;
  ASSERT_EQ(c->QueryInterface(IID_IPersistStreamInit, persist.out()), S_OK);
  Ref<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream.p), S_OK);
  ASSERT_EQ(persist->Save(stream.p, TRUE), S_OK);
  // The TRUE passed to Save asks it to clear the dirty flag, and this shows that it did.
  EXPECT_EQ(persist->IsDirty(), S_FALSE);
  HGLOBAL block = nullptr;
  GetHGlobalFromStream(stream.p, &block);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  EXPECT_EQ(bytes[0], 0x00);
  EXPECT_EQ(bytes[1], 0x03);  // 0x0300, low byte first
  // After the extent's two 32-bit values: Text as a BSTR (type 8), its byte
  // length with the terminator, the UTF-16 text.
  EXPECT_EQ(bytes[10] | bytes[11] << 8, VT_BSTR);
  // The version word takes bytes 0 and 1 and the extent bytes 2 to 9, so the type is at 10, the
  // length at 12 and the text at 16. Four units of two bytes and a two-byte terminator make 10.
  EXPECT_EQ(bytes[12] | bytes[13] << 8 | bytes[14] << 16 | bytes[15] << 24, 10);
  EXPECT_EQ(bytes[16], 0xEF);
  GlobalUnlock(block);

  LARGE_INTEGER start{};
  // Saving left the position at the end of the data. Without going back to the start, Load would
  // find nothing to read.
  stream->Seek(start, STREAM_SEEK_SET, nullptr);
  Ref<ISorventCtl2> copy;
  // Made directly from the class, so that Load is what gives this copy its state.
  ASSERT_EQ(CoCreateInstance(CLSID_SorventCtl2, nullptr, CLSCTX_INPROC_SERVER, IID_ISorventCtl2, copy.out()), S_OK);
  Ref<IPersistStreamInit> loader;
  copy->QueryInterface(IID_IPersistStreamInit, loader.out());
  ASSERT_EQ(loader->Load(stream.p), S_OK);
  BSTR back = nullptr;
  copy->get_Text(&back);
  EXPECT_EQ(std::u16string(back, SysStringLen(back)), u"\u00EF@ab");
  SysFreeString(back);
  long size = 0, single = 0;
  copy->get_ILFontSize(&size);
  copy->get_SingleLine(&single);
  short bars = 0;
  copy->get_ScrollBars(&bars);
  OLE_COLOR colour = 0;
  copy->get_TextColor(&colour);
  EXPECT_EQ(size, 24);
  EXPECT_EQ(single, 1);
  EXPECT_EQ(bars, 3);
  EXPECT_EQ(colour, 0x00FF00u);
}

TEST_F(ControlTest, APropertyBagKeepsThePropertiesByName) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  c->put_MaxLength(12);
  c->put_Locked(1);
  Ref<IPersistPropertyBag> persist;
  ASSERT_EQ(c->QueryInterface(IID_IPersistPropertyBag, persist.out()), S_OK);
  Ref<IPropertyBag> bag;
  bag.p = platform::com::NewPropertyBag();
  ASSERT_EQ(persist->Save(bag.p, TRUE, TRUE), S_OK);
  const std::string text = platform::com::PropertyBagText(bag.p);
  EXPECT_NE(text.find("MaxLength=12"), std::string::npos) << text;
  EXPECT_NE(text.find("Locked=1"), std::string::npos);
  // Only the name is looked for, because this test gives the property no value of its own.
  EXPECT_NE(text.find("PersistFilename="), std::string::npos);
  Ref<ISorventCtl2> copy;
  copy.p = NewControl();
  Ref<IPersistPropertyBag> loader;
  copy->QueryInterface(IID_IPersistPropertyBag, loader.out());
  // The null is the error log, which a caller may leave out.
  ASSERT_EQ(loader->Load(bag.p, nullptr), S_OK);
  long max = 0;
  copy->get_MaxLength(&max);
  EXPECT_EQ(max, 12);
}

TEST_F(ControlTest, MiscStatusAndControlInfo) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  Ref<IOleObject> object;
  c->QueryInterface(IID_IOleObject, object.out());
  DWORD status = 0;
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  // The same value that registration writes under MiscStatus\1, the content aspect.
  EXPECT_EQ(status, 131473u);
  c->put_Static(1);
  object->GetMiscStatus(DVASPECT_CONTENT, &status);
  // Static adds the bits 0x6000 to the value above: 131473 + 24576 = 156049. The status therefore
  // follows the control's present state and is not just the registered number.
  EXPECT_EQ(status, 156049u);
  Ref<IOleControl> control;
  c->QueryInterface(IID_IOleControl, control.out());
  CONTROLINFO info{sizeof info};
  control->GetControlInfo(&info);
  EXPECT_NE(info.hAccel, nullptr);
  EXPECT_EQ(info.cAccel, 11);  // seven commands, four of them on two keys
  EXPECT_EQ(info.dwFlags, static_cast<DWORD>(CTRLINFO_EATS_RETURN));
  c->put_SingleLine(1);
  control->GetControlInfo(&info);
  // In a single-line editor Return is left to the container, for instance to press a dialog's
  // default button, so the flag has to go when SingleLine is set.
  EXPECT_EQ(info.dwFlags, 0u);
  Ref<IPerPropertyBrowsing> browsing;
  ASSERT_EQ(c->QueryInterface(IID_IPerPropertyBrowsing, browsing.out()), S_OK);
  CLSID page{};
  // ScrollBars leads to the control's own page and BGColor to the stock colour page.
  // PersistFilename, asked last, has no page.
  EXPECT_EQ(browsing->MapPropertyToPage(45, &page), S_OK);
  EXPECT_EQ(page, CLSID_SorventPropPage);
  EXPECT_EQ(browsing->MapPropertyToPage(12, &page), S_OK);
  EXPECT_EQ(page, CLSID_StockColorPage);
  EXPECT_NE(browsing->MapPropertyToPage(30, &page), S_OK);
}

// Before its editor runs, a container's drawing shows a frame and the name.
TEST_F(ControlTest, DrawnByTheContainerBeforeItStarted) {
  Ref<ISorventCtl2> c;
  c.p = NewControl();
  platform::Pixels p;
  ASSERT_EQ(testsupport::DrawnByContainer(c.p, RECTL{0, 0, 100, 30}, &p), S_OK);
  // The rectangle is 100 by 30 and its right and bottom edges are exclusive, so the frame's last
  // column is 99 and its last row 29. The mask drops the top byte, which is not part of the
  // colour.
  for (auto [x, y] : {std::pair{0, 0}, {99, 0}, {99, 29}, {0, 29}, {50, 0}, {99, 15}}) EXPECT_EQ(p.At(x, y) & 0xFFFFFF, 0u) << x;
  EXPECT_EQ(p.At(100, 15) & 0xFFFFFF, 0xFFFFFFu);  // the right edge one pixel inside
  // Counts dark pixels from 2 inward, which keeps the frame out of the sum. Asking only for more
  // than 30 of the 1404 leaves room for differences in how the font is drawn.
  int dark = 0;
  for (int y = 2; y < 20; ++y)
    for (int x = 2; x < 80; ++x) dark += (p.At(x, y) & 0xFF) < 0x80;
  EXPECT_GT(dark, 30);  // the name
}

}  // namespace
}  // namespace sorventtest
