// Copy, cut and paste between editors and with other programs' data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <vector>

#include "bytes.h"
#include "devanagari.h"
#include "editor_fixture.h"
#include "shown_alike.h"
#include "engine/app_lsm.h"
#include "filters/acii_format.h"
#include "platform/global_memory.h"

#include <unicode/uchar.h>

namespace sorventtest {
namespace {

using testsupport::ToIscii;
const std::string kStart = "\xEF\x40";

// Places bytes on the clipboard under a format, exactly as many as given.
void Place(UINT format, const void* bytes, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(block), bytes, size);
  GlobalUnlock(block);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(format, block);
  CloseClipboard();
}

std::string Read(UINT format) {
  std::string out;
  if (!OpenClipboard(nullptr)) return out;
  if (HANDLE h = GetClipboardData(format)) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    out.assign(p, strnlen(p, GlobalSize(h)));
    GlobalUnlock(h);
  }
  CloseClipboard();
  return out;
}

void Command(RecordingEditor& e, UINT command) { SendMessageA(e.Window(), WM_COMMAND, command, 0); }

// A browser's "HTML Format" block around a fragment of UTF-8 HTML.
std::string HtmlBlock(const std::string& fragment) {
  const std::string head = "<html><body>\r\n<!--StartFragment-->";
  const std::string tail = "<!--EndFragment-->\r\n</body>\r\n</html>";
  auto number = [](size_t n) {
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", n);
    return std::string(text);
  };
  const size_t header = std::strlen("Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000000\r\n"
                                    "StartFragment:0000000000\r\nEndFragment:0000000000\r\n");
  return "Version:0.9\r\nStartHTML:" + number(header) + "\r\nEndHTML:" +
         number(header + head.size() + fragment.size() + tail.size()) + "\r\nStartFragment:" +
         number(header + head.size()) + "\r\nEndFragment:" + number(header + head.size() + fragment.size()) +
         "\r\n" + head + fragment + tail;
}

TEST_F(EditorTest, CopiedHindiPastesIntoAnotherEditorAsAcii) {
  RecordingEditor& a = NewEditor([](RecordingEditor& x) { Put(x, &CHalvILEditBase::put_ILKeyboard, "Inscript"); });
  Type(a, "kjl");
  // Another program's data goes when the editor copies.
  const UINT foreign = RegisterClipboardFormatA("Other Program");
  Place(foreign, "x", 2);
  Command(a, CHalvOcxView::kCmdSelectAll);
  Command(a, CHalvOcxView::kCmdCopy);
  EXPECT_FALSE(IsClipboardFormatAvailable(foreign));
  const std::string acii = kStart + "\xEF\x42" + ToIscii("करत");
  EXPECT_EQ(Read(RegisterClipboardFormatA("ACII")), acii);
  EXPECT_EQ(Read(RegisterClipboardFormatA("ISCII8")), acii);
  EXPECT_NE(Read(RegisterClipboardFormatA("HTML Format")).find("StartFragment"), std::string::npos);
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("Rich Text Format")));  // no RTF filter
  ASSERT_TRUE(OpenClipboard(nullptr));
  const char16_t* unicode = static_cast<const char16_t*>(GlobalLock(GetClipboardData(CF_UNICODETEXT)));
  EXPECT_EQ(std::u16string(unicode), u"\u0915\u0930\u0924");
  GlobalUnlock(GetClipboardData(CF_UNICODETEXT));
  CloseClipboard();

  RecordingEditor& b = NewEditor();
  EXPECT_EQ(b.GetPriorityCF(), RegisterClipboardFormatA("ACII"));
  Command(b, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(b, &CHalvILEditBase::get_Text), acii);
  // Pasting over a selection replaces it.
  Command(b, CHalvOcxView::kCmdSelectAll);
  Command(b, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(b, &CHalvILEditBase::get_Text), acii);
}

TEST_F(EditorTest, CutTakesTheSelectionAwayUnlessReadOnly) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { x.put_DefLanguage(0); });
  Type(e, "abc");
  Command(e, CHalvOcxView::kCmdSelectAll);
  e.put_Static(1);
  EXPECT_FALSE(e.CanCut());
  EXPECT_FALSE(e.CanPaste());
  Command(e, CHalvOcxView::kCmdCut);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "abc");
  EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatA("ACII")));
  Command(e, CHalvOcxView::kCmdCopy);  // copying still works
  EXPECT_EQ(Read(RegisterClipboardFormatA("ACII")), kStart + "\xEF\x41" + "abc");
  e.put_Static(0);
  Command(e, CHalvOcxView::kCmdCut);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "");
  EXPECT_EQ(Read(RegisterClipboardFormatA("ACII")), kStart + "\xEF\x41" + "abc");
}

TEST_F(EditorTest, UnicodeTextFromAnotherProgramPastesIn) {
  const char16_t text[] = u"\u0918\u0930 home";
  Place(CF_UNICODETEXT, text, sizeof text);
  RecordingEditor& e = NewEditor();
  EXPECT_TRUE(e.CanPaste());
  EXPECT_EQ(e.GetPriorityCF(), static_cast<UINT>(CF_UNICODETEXT));
  Command(e, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("घर") + " home");
}

// A browser's "HTML Format" block: UTF-8 by the format's definition, with no
// charset of its own; its Hindi comes in as Hindi.
TEST_F(EditorTest, ABrowsersHtmlBlockOfHindiPastesIn) {
  const std::string block = HtmlBlock(
      "<span style=\"color: rgb(0, 0, 0);\">\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 is\r\nlotus</span>");
  Place(RegisterClipboardFormatA("HTML Format"), block.c_str(), block.size() + 1);
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(e.GetPriorityCF(), RegisterClipboardFormatA("HTML Format"));
  Command(e, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("कमल") + " is lotus");
}

// "HTML Format" blocks whose offsets are of no use: none, negative, past any
// number, inside the header, out of order. The page after the header is read
// whole, as the format's UTF-8 (its Hindi as Hindi, its Latin letters as
// English, in the plain ISCII as their code page 1252 bytes); the
// header never reaches the document. A block with no page after its header
// gives nothing.
TEST_F(EditorTest, HtmlBlocksWithUnusableOffsetsReadTheWholePage) {
  const std::string page = "<html><body><p>\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 caf\xC3\xA9</p></body></html>";
  const std::string headers[] = {
      "Version:0.9\r\n",
      "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\n",
      "Version:1.0\r\nStartHTML:000000000000000000000000099999999999999999999\r\nEndHTML:18446744073709551617\r\n",
      "Version:0.9\r\nStartHTML:0000000000\r\nEndHTML:0000000100\r\n",
      "Version:0.9\r\nStartHTML:0000000005\r\nEndHTML:0000000060\r\n",
      "Version:0.9\r\nStartHTML:0000000090\r\nEndHTML:0000000010\r\n",
  };
  for (const std::string& header : headers) {
    const std::string block = header + page;
    Place(RegisterClipboardFormatA("HTML Format"), block.c_str(), block.size() + 1);
    RecordingEditor& e = NewEditor();
    Command(e, CHalvOcxView::kCmdPaste);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("कमल") + " caf\xE9") << header;
  }
  const std::string headerOnly = "Version:0.9\r\nStartHTML:-1\r\nEndHTML:-1\r\nSourceURL:x\r\n";
  Place(RegisterClipboardFormatA("HTML Format"), headerOnly.c_str(), headerOnly.size() + 1);
  RecordingEditor& e = NewEditor();
  Command(e, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "");
}

// A block's HTML is read from its StartHTML whatever it begins with: the text
// before its first tag is pasted too, and a block with no tag at all is text,
// not a broken page (no message box).
TEST_F(EditorTest, HtmlBlocksAreReadFromTheirStart) {
  auto block = [](const std::string& html) {
    char header[128];
    const int size = std::snprintf(header, sizeof header, "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\n", 0, 0);
    std::snprintf(header, sizeof header, "Version:0.9\r\nStartHTML:%010d\r\nEndHTML:%010d\r\n", size,
                  size + static_cast<int>(html.size()));
    return std::string(header) + html;
  };
  const struct {
    std::string html, text;
  } cases[] = {
      {"Hello <b>world</b>", "Hello world"},
      {"Hello world", "Hello world"},
      {"\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 is <i>lotus</i>", ToIscii("कमल") + " is lotus"},
      {"", ""},
  };
  for (const auto& c : cases) {
    platform::ClearMessageBoxes();
    const std::string data = block(c.html);
    Place(RegisterClipboardFormatA("HTML Format"), data.c_str(), data.size() + 1);
    RecordingEditor& e = NewEditor();
    Command(e, CHalvOcxView::kCmdPaste);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), c.text) << c.html;
    EXPECT_TRUE(platform::MessageBoxesShown().empty()) << c.html;
    EXPECT_EQ(std::count(e.events.begin(), e.events.end(), "OnError"), 0) << c.html;
  }
}

// Texts that begin in English with blanks, digits and marks, hold letters of
// code page 1252, Devanagari digits and the signs ISCII writes as pairs: the
// Unicode put keeps every character (one the document cannot hold is "?" in
// its place), and the languages come back the same from the first character
// on through Text get and put and through Select All, Copy and Paste.
TEST_F(EditorTest, TextsKeepTheirCharactersAndLanguagesFromTheFirstOn) {
  struct Case {
    std::u16string put, back;
  } cases[] = {
      {u"  42 apples, \u0915\u092E\u0932 7!", u"  42 apples, \u0915\u092E\u0932 7!"},
      {u"859 \u0930\u093E\u092E", u"859 \u0930\u093E\u092E"},
      {u"(\"caf\u00E9\") \u00A9 \u20AC5 na\u00EFve \u0939\u0948", u"(\"caf\u00E9\") \u00A9 \u20AC5 na?ve \u0939\u0948"},
      {u"\u0968\u0966\u0968\u096A \u0970\u0952\u0904 \u0915\u0900\u0955\u0951\u0972\u097F\u094E .",
       u"\u0968\u0966\u0968\u096A \u0970\u0952\u0904 \u0915?????? ."},
      {u"a\u0900b \u0966\u0967\u0968", u"a?b \u0966\u0967\u0968"},
  };
  for (const Case& c : cases) {
    RecordingEditor& a = NewEditor();
    EXPECT_EQ(PutWide(a, &CHalvILEditBase::put_Unicode, c.put), S_OK);
    EXPECT_EQ(GetWide(a, &CHalvILEditBase::get_Unicode), c.back);
    const std::string acii = Get(a, &CHalvILEditBase::get_Text);
    if (c.put[0] < 0x80) {
      EXPECT_EQ(acii.substr(0, 4), kStart + "\xEF\x41") << "English is announced from the first character on";
    }
    // Text get and put: the same document.
    RecordingEditor& b = NewEditor();
    Put(b, &CHalvILEditBase::put_Text, acii);
    EXPECT_EQ(Get(b, &CHalvILEditBase::get_Text), acii);
    EXPECT_EQ(GetWide(b, &CHalvILEditBase::get_Unicode), c.back);
    // Unicode get and put: the same document too.
    RecordingEditor& u = NewEditor();
    PutWide(u, &CHalvILEditBase::put_Unicode, GetWide(a, &CHalvILEditBase::get_Unicode));
    EXPECT_EQ(Get(u, &CHalvILEditBase::get_Text), acii);
    // Copy and paste.
    Command(a, CHalvOcxView::kCmdSelectAll);
    Command(a, CHalvOcxView::kCmdCopy);
    EXPECT_EQ(Read(RegisterClipboardFormatA("ACII")), acii);
    RecordingEditor& p = NewEditor();
    Command(p, CHalvOcxView::kCmdPaste);
    EXPECT_EQ(Get(p, &CHalvILEditBase::get_Text), acii);
  }
}

// Rule: Unicode text that comes in keeps TAB, CR and LF; every other control
// character (U+0001 to U+001F, U+007F, U+0080 to U+009F; U+0000 too where the
// route carries it) is one the document cannot hold: "?" in its place, and
// the letters around it stay; but the next line control (U+0085), which a
// browser shows as nothing, is nothing. The same on every way in: the Unicode property,
// a paste of text, HTML put, pasted or set as the text (written as a
// reference or as the character itself, on a Unicode page and on a page in
// the display font's code), text pasted as the Indian font's code and
// phonetic text put (as a "?" written in its place goes in), and ACII (put,
// inserted, pasted, and PC-ISCII, which goes in as ACII), where the format's
// own control bytes keep their meaning (0x02, 0x03, 0x0B, 0x1A and 0x1E are
// dropped, 0x1F drops the byte after it). In HTML, TAB, CR, LF and form feed
// written as themselves are the page's white space (one blank, as a browser
// shows them), a line end written as a reference is one too, a tab so
// written is a tab. Every control character is tried, between two letters.
TEST_F(EditorTest, ControlCharactersComeInByOneRule) {
  std::vector<char16_t> controls;
  for (char16_t u = 0; u < 0x20; ++u) controls.push_back(u);
  for (char16_t u = 0x7F; u < 0xA0; ++u) controls.push_back(u);
  RecordingEditor& a = NewEditor();
  RecordingEditor& p = NewEditor();
  RecordingEditor& h = NewEditor();
  RecordingEditor& page = NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); });
  const UINT cfHtml = RegisterClipboardFormatA("HTML Format"), cfAcii = RegisterClipboardFormatA("ACII");
  int tried = 0;
  for (char16_t u : controls) {
    SCOPED_TRACE(static_cast<int>(u));
    const std::u16string put = std::u16string(u"ab") + u + u"cd";
    const bool kept = u == u'\t' || u == u'\r' || u == u'\n';
    // The property carries a zero; a clipboard block ends at its first.
    a.ClearText();
    EXPECT_EQ(PutWide(a, &CHalvILEditBase::put_Unicode, put), S_OK);
    const std::u16string back = GetWide(a, &CHalvILEditBase::get_Unicode);
    if (kept) {
      EXPECT_EQ(back.substr(0, 2), u"ab");
      EXPECT_EQ(back.substr(back.size() - 2), u"cd");
      EXPECT_GE(back.size(), 5u);
    } else {
      EXPECT_EQ(back, u == 0x85 ? u"abcd" : u"ab?cd");
    }
    if (u == 0) continue;
    const std::u16string block = put + u'\0';
    Place(CF_UNICODETEXT, block.data(), block.size() * 2);
    p.ClearText();
    Command(p, CHalvOcxView::kCmdPaste);
    EXPECT_EQ(GetWide(p, &CHalvILEditBase::get_Unicode), back);
    if (u >= 0x80) continue;  // references to 128-159 name code page 1252's letters

    // HTML: as a reference and as the character, each way HTML comes in.
    const std::string reference = "ab&#" + std::to_string(u) + ";cd", raw = "ab" + std::string(1, char(u)) + "cd";
    const bool blank = kept || u == 0x0C;
    const std::u16string byReference = u == u'\t' ? back : kept ? u"ab cd" : back;
    const std::u16string byCharacter = blank ? u"ab cd" : back;
    for (const std::string& text : {reference, raw}) {
      const std::u16string want = text == reference ? byReference : byCharacter;
      SCOPED_TRACE(text == reference ? "a reference" : "the character");
      const std::vector<std::pair<const char*, std::string>> pages = {
          {"a Unicode page", "<p>" + text + "</p>"},
          {"a page in the font's code", "<meta charset=\"x-user-defined\"><p>" + text + "</p>"}};
      for (const auto& [what, html] : pages) {
        SCOPED_TRACE(what);
        h.ClearText();
        EXPECT_EQ(Put(h, &CHalvILEditBase::put_HTML, html), S_OK);
        EXPECT_EQ(GetWide(h, &CHalvILEditBase::get_Unicode), want) << "HTML put";
        Put(page, &CHalvILEditBase::put_Text, html);
        EXPECT_EQ(GetWide(page, &CHalvILEditBase::get_Unicode), want) << "Text put as HTML";
      }
      const std::string pasted = HtmlBlock("<p>" + text + "</p>");
      Place(cfHtml, pasted.c_str(), pasted.size() + 1);
      p.ClearText();
      Command(p, CHalvOcxView::kCmdPaste);
      EXPECT_EQ(GetWide(p, &CHalvILEditBase::get_Unicode), want) << "HTML pasted";
      ++tried;
    }

    // ACII, put and pasted, and the ISCII forms put, which go in as ACII.
    const std::u16string acii = acii::IsDroppedControl(static_cast<unsigned char>(u)) ? u"abcd"
                                : u == acii::kSkipPair                               ? u"abd"
                                                                                     : back;
    const std::string bytes = kStart + raw;
    h.ClearText();
    Put(h, &CHalvILEditBase::put_Text, bytes);
    EXPECT_EQ(GetWide(h, &CHalvILEditBase::get_Unicode), acii) << "ACII put";
    h.ClearText();
    Put(h, &CHalvILEditBase::put_InsertText, raw);
    EXPECT_EQ(GetWide(h, &CHalvILEditBase::get_Unicode), acii) << "ACII inserted";
    h.ClearText();
    Put(h, &CHalvILEditBase::put_PCISCII, raw);
    EXPECT_EQ(GetWide(h, &CHalvILEditBase::get_Unicode), acii) << "PC-ISCII put";
    Place(cfAcii, bytes.c_str(), bytes.size() + 1);
    p.ClearText();
    Command(p, CHalvOcxView::kCmdPaste);
    EXPECT_EQ(GetWide(p, &CHalvILEditBase::get_Unicode), acii) << "ACII pasted";

    // Text read as the Indian font's code, and phonetic text: a control
    // character goes in as a "?" written in its place would.
    auto same = [&](const std::u16string& text, auto&& putIn) {
      h.ClearText();
      putIn(text);
      return GetWide(h, &CHalvILEditBase::get_Unicode);
    };
    auto pasteIndian = [&](const std::u16string& text) {
      const std::u16string data = text + u'\0';
      Place(CF_UNICODETEXT, data.data(), data.size() * 2);
      Command(h, CHalvOcxView::kCmdPasteIndian);
    };
    auto phonetic = [&](const std::u16string& text) {
      PutWide(h, &CHalvILEditBase::put_PhoneticText, text);
    };
    const std::u16string asMark = kept ? put : u"ab?cd";
    EXPECT_EQ(same(put, pasteIndian), same(asMark, pasteIndian)) << "pasted as Indian text";
    EXPECT_EQ(same(put, phonetic), same(asMark, phonetic)) << "phonetic text put";
  }
  EXPECT_EQ(tried, 2 * 32);  // controls 1 to 31 and 127, each as a reference and as itself

  // Many in a row: none takes a letter with it.
  std::string many;
  std::u16string want;
  for (int i = 0; i < 30000; ++i) many += "&#31;a", want += u"?a";
  h.ClearText();
  EXPECT_EQ(Put(h, &CHalvILEditBase::put_HTML, "<p>" + many + "end</p>"), S_OK);
  EXPECT_EQ(GetWide(h, &CHalvILEditBase::get_Unicode), want + u"end");
}

// Rule: a joiner (ZWJ, ZWNJ) is part of an Indian word only, where ISCII
// writes it as the converter does (after a halant: ZWNJ a second halant, ZWJ
// a nukta; elsewhere in the word ZWJ is INV, ZWNJ nothing); anywhere else it
// joins nothing the document holds and goes in as nothing, never a letter.
// The other characters that show nothing (the zero width space, the word
// joiner, the direction marks and isolates, the variation selectors, the
// soft hyphen) go in as nothing, as a browser shows them, but after a halant,
// where a browser draws the halant visible, as ZWNJ does: there they are the
// explicit halant. The same on every way in: the Unicode property, a paste
// of text, HTML put, set as the text and pasted, with the characters
// themselves and with their references.
TEST_F(EditorTest, JoinersAndInvisibleCharactersOnEveryWayIn) {
  const struct {
    std::u16string text;
    std::u16string want;   // what the document reads back as
    const char* iscii;     // its ISCII, for the Indian words
  } cases[] = {
      {u"\u00E8\u200Cx", u"\u00E8x", nullptr},
      {u"\u00E8\u200Dx", u"\u00E8x", nullptr},
      {u"ab\u200Dc", u"abc", nullptr},
      {u"ab\u200Cc", u"abc", nullptr},
      {u"ab\u200D\u200D\u200C\u200Dc", u"abc", nullptr},
      {u"\u200D", u"", nullptr},
      {u"\u200C", u"", nullptr},
      {u"x \u200C\u200D.", u"x .", nullptr},
      {u"I am \U0001F469\u200D\U0001F4BB today", u"I am ?? today", nullptr},
      {u"ab\u200Bcd\u2060ef", u"abcdef", nullptr},
      {u"\u0915\u094D\u200C\u0937", u"", "\xB3\xE8\xE8\xD6"},
      {u"\u0915\u094D\u200D\u0937", u"", "\xB3\xE8\xE9\xD6"},
      {u"\u0915\u094D\u200C\u200C\u0937", u"", "\xB3\xE8\xE8\xD6"},
      {u"\u0915\u094D\u200C\u200D\u0937", u"", "\xB3\xE8\xE8\xD9\xD6"},
      {u"\u0915\u200D\u0916", u"", "\xB3\xD9\xB4"},
      {u"\u0915\u094D\u200C \u00E8\u200Cx", u"", "\xB3\xE8\xE8 \xE8x"},
      {u"\u0915\u094D\u200B\u0937", u"", "\xB3\xE8\xE8\xD6"},
      {u"\u0915\u094D\u2060\u0937 \u0915\u094D\uFEFF\u0937 \u0915\u094D\u200E\u0937", u"",
       "\xB3\xE8\xE8\xD6 \xB3\xE8\xE8\xD6 \xB3\xE8\xE8\xD6"},
      {u"\u0939\u093F\u00AD\u0928\u094D\u0926\u0940", u"", "\xD8\xDB\xC6\xE8\xC4\xDC"},
      {u"a\u00ADb \u034Fc\u061C\u202Ad\u202E\u2066e\u206F\uFE00f\uFE0F\uFFA0g\uFFF8\U000E0041", u"ab cdefg",
       nullptr},
      {u"\u092E\u0947\u0930\u093E \u0928\u0902\u092C\u0930 \u202A+91 98765 43210\u202C \u0939\u0948 "
       u"\u2764\uFE0F \u0920\u0940\u0915",
       u"\u092E\u0947\u0930\u093E \u0928\u0902\u092C\u0930 +91 98765 43210 \u0939\u0948 ? "
       u"\u0920\u0940\u0915",
       nullptr},
  };
  // The HTML of a text: the characters themselves, or each joiner and
  // invisible character as its named reference.
  auto html = [](const std::u16string& text, bool references) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
      const char16_t c = text[i];
      if (c >= 0xD800 && c < 0xDC00) {  // the pair's character, as UTF-8
        const char32_t v = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        out += {static_cast<char>(0xF0 | (v >> 18)), static_cast<char>(0x80 | ((v >> 12) & 0x3F)),
                static_cast<char>(0x80 | ((v >> 6) & 0x3F)), static_cast<char>(0x80 | (v & 0x3F))};
      } else if (references && c == 0x200C) {
        out += "&zwnj;";
      } else if (references && c == 0x200D) {
        out += "&zwj;";
      } else if (references && c == 0x200B) {
        out += "&ZeroWidthSpace;";
      } else if (references && c == 0x2060) {
        out += "&NoBreak;";
      } else if (references && c == 0x00AD) {
        out += "&shy;";
      } else if (references && c == 0x200E) {
        out += "&lrm;";
      } else {
        out += Utf8(std::u16string(1, c));
      }
    }
    return "<meta charset=\"utf-8\"><p>" + out + "</p>";
  };
  RecordingEditor& a = NewEditor();
  RecordingEditor& e = NewEditor();
  RecordingEditor& asText = NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); });
  const UINT cfHtml = RegisterClipboardFormatA("HTML Format");
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.text));
    a.ClearText();
    PutWide(a, &CHalvILEditBase::put_Unicode, c.text);
    const std::u16string back = GetWide(a, &CHalvILEditBase::get_Unicode);
    if (c.iscii)
      EXPECT_EQ(Get(a, &CHalvILEditBase::get_PlainISCII), c.iscii);
    else
      EXPECT_EQ(back, c.want);
    auto same = [&](const char* way) {
      EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), back) << way;
      if (c.iscii) {
        EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), c.iscii) << way;
      }
    };
    const std::u16string block = c.text + u'\0';
    Place(CF_UNICODETEXT, block.data(), block.size() * 2);
    e.ClearText();
    Command(e, CHalvOcxView::kCmdPaste);
    same("text pasted");
    for (bool references : {false, true}) {
      const std::string page = html(c.text, references);
      e.ClearText();
      PutWide(e, &CHalvILEditBase::put_HTML, Utf16(page));
      same(references ? "HTML put, references" : "HTML put");
      PutWide(asText, &CHalvILEditBase::put_Text, Utf16(page));
      EXPECT_EQ(GetWide(asText, &CHalvILEditBase::get_Unicode), back) << "Text put as HTML";
      const std::string pasted = HtmlBlock(page);
      Place(cfHtml, pasted.c_str(), pasted.size() + 1);
      e.ClearText();
      Command(e, CHalvOcxView::kCmdPaste);
      same(references ? "HTML pasted, references" : "HTML pasted");
    }
  }
}

// The ways Unicode text comes into the editor, each giving the document (its
// ACII) of a text: the Unicode property, a paste of text, and, for a page,
// HTML put, Text put as HTML and an HTML paste.
struct WaysIn {
  RecordingEditor& plain;
  RecordingEditor& asText;  // its Text is HTML
  UINT cfHtml = RegisterClipboardFormatA("HTML Format");

  std::vector<std::pair<const char*, std::string>> OfText(const std::u16string& text) {
    std::vector<std::pair<const char*, std::string>> out;
    plain.ClearText();
    PutWide(plain, &CHalvILEditBase::put_Unicode, text);
    out.emplace_back("the Unicode property", Get(plain, &CHalvILEditBase::get_Text));
    const std::u16string block = text + u'\0';
    Place(CF_UNICODETEXT, block.data(), block.size() * 2);
    plain.ClearText();
    Command(plain, CHalvOcxView::kCmdPaste);
    out.emplace_back("text pasted", Get(plain, &CHalvILEditBase::get_Text));
    return out;
  }
  std::vector<std::pair<const char*, std::string>> OfPage(const std::string& body) {
    std::vector<std::pair<const char*, std::string>> out;
    const std::string page = "<meta charset=\"utf-8\">" + body;
    plain.ClearText();
    PutWide(plain, &CHalvILEditBase::put_HTML, Utf16(page));
    out.emplace_back("HTML put", Get(plain, &CHalvILEditBase::get_Text));
    PutWide(asText, &CHalvILEditBase::put_Text, Utf16(page));
    out.emplace_back("Text put as HTML", Get(asText, &CHalvILEditBase::get_Text));
    const std::string pasted = HtmlBlock(body);
    Place(cfHtml, pasted.c_str(), pasted.size() + 1);
    plain.ClearText();
    Command(plain, CHalvOcxView::kCmdPaste);
    out.emplace_back("HTML pasted", Get(plain, &CHalvILEditBase::get_Text));
    return out;
  }
  // Text whose characters stand for bytes: phonetic text put, or Unicode text
  // pasted as the Indian font's code.
  std::string OfBytes(const std::u16string& text, bool phonetic) {
    plain.ClearText();
    if (phonetic) {
      PutWide(plain, &CHalvILEditBase::put_PhoneticText, text);
    } else {
      const std::u16string block = text + u'\0';
      Place(CF_UNICODETEXT, block.data(), block.size() * 2);
      Command(plain, CHalvOcxView::kCmdPasteIndian);
    }
    return Get(plain, &CHalvILEditBase::get_Text);
  }
};

// A text as a page's body: "<" and "&" by reference, each line end a line
// break, and every character beyond ASCII as itself or, with references
// set, as a numeric reference.
std::string PageBody(const std::u16string& text, bool references) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    const bool pair = c >= 0xD800 && c < 0xDC00 && i + 1 < text.size();
    if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    if (c == '\r') continue;
    if (c == '\n') out += "<br>";
    else if (c == '<' || c == '&' || (references && c >= 0x80)) out += "&#" + std::to_string(c) + ";";
    else out += Utf8(text.substr(i, pair ? 2 : 1));
    i += pair;
  }
  return out;
}

// Where two documents part, for a failure's message.
std::string Parting(const std::string& got, const std::string& want) {
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  const size_t from = at < 12 ? 0 : at - 12;
  return "at byte " + std::to_string(at) + ": " + testsupport::Hex(got.substr(from, 32)) + "against " +
         testsupport::Hex(want.substr(from, 32));
}

// Rule: a line's start ends the word the line before ends in, as a browser
// shows it: a joiner (ZWNJ, ZWJ, written as itself or by reference) at the
// start of a paragraph, after a line break, a rule, in a new cell, row, list
// item, division or heading joins nothing, and the page goes in as it does
// without it (never a halant, a nukta or INV at the line's start). The same
// in text, after a line end.
TEST_F(EditorTest, AJoinerAtALineStartJoinsNothing) {
  WaysIn ways{NewEditor(), NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); })};
  const struct {
    const char* what;
    std::string open, between, close;
  } breaks[] = {
      {"a paragraph", "<p>", "</p><p>", "</p>"},
      {"a line break", "<p>", "<br>", "</p>"},
      {"a line break and a blank", "<p>", "<br>\n ", "</p>"},
      {"a rule", "<p>", "<hr>", "</p>"},
      {"a cell", "<table><tr><td>", "</td><td>", "</td></tr></table>"},
      {"a row", "<table><tr><td>", "</td></tr><tr><td>", "</td></tr></table>"},
      {"a list item", "<ul><li>", "<li>", "</ul>"},
      {"a division", "<div>", "</div><div>", "</div>"},
      {"a heading", "<h2>", "</h2>", ""},
  };
  const std::string joiners[] = {"&zwnj;", "&zwj;", "\xE2\x80\x8C", "\xE2\x80\x8D", "&#x200B;", "&shy;"};
  const std::string words[] = {"\xE0\xA4\x95\xE0\xA5\x8D", "\xE0\xA4\x95"};  // KA and halant, KA
  const std::string after = "\xE0\xA4\xB7";                                   // SSA
  int pages = 0;
  for (const auto& b : breaks) {
    for (const std::string& word : words) {
      const auto want = ways.OfPage(b.open + word + b.between + after + b.close);
      for (const std::string& joiner : joiners) {
        const std::string with = b.open + word + b.between + joiner + after + b.close;
        const auto got = ways.OfPage(with);
        for (size_t w = 0; w < got.size(); ++w)
          EXPECT_EQ(testsupport::Hex(got[w].second), testsupport::Hex(want[w].second)) << got[w].first << ": " << with;
        ++pages;
      }
    }
  }
  for (const char16_t* word : {u"\u0915\u094D", u"\u0915"}) {
    for (const char16_t* end : {u"\r\n", u"\n", u"\r"}) {
      const auto want = ways.OfText(std::u16string(word) + end + u"\u0937");
      for (const char16_t* joiner : {u"\u200C", u"\u200D", u"\u200B", u"\u00AD"}) {
        const auto got = ways.OfText(std::u16string(word) + end + joiner + u"\u0937");
        for (size_t w = 0; w < got.size(); ++w)
          EXPECT_EQ(testsupport::Hex(got[w].second), testsupport::Hex(want[w].second)) << got[w].first;
        ++pages;
      }
    }
  }
  EXPECT_EQ(pages, 9 * 6 * 2 + 4 * 2 * 3);
}

// The characters that show nothing are Unicode's default ignorable code
// points (as ICU has them). Rule: each goes in as nothing between two Indian
// letters and between two Latin letters, and after a halant as the explicit
// halant (ZWJ there as the soft one, and among a word's letters as INV), on
// every way in: the document is the one of the text with each read so. In
// text read as bytes (the Indian font's code pasted as Indian text, phonetic
// text) each is nothing.
TEST_F(EditorTest, EveryInvisibleCharacterOnEveryWayIn) {
  WaysIn ways{NewEditor(), NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); })};
  std::u16string text, read, roman, romanRead, fontCode, fontCodeRead;
  RecordingEditor& e = ways.plain;
  std::vector<char> glyphs(64, 0);
  const std::string kamala = ToIscii("कमल");
  e.Manager()->SC2FC(2, kamala.data(), static_cast<int>(kamala.size()), glyphs.data(), "HINtarv0");
  const std::string codes(glyphs.data());
  ASSERT_GE(codes.size(), 2u);
  std::u16string firstCode, restCodes;  // the font's codes as the characters code page 1252 gives them
  for (size_t i = 0; i < codes.size(); ++i) {
    char16_t u = 0;
    MultiByteToWideChar(1252, 0, &codes[i], 1, &u, 1);
    (i == 0 ? firstCode : restCodes) += u;
  }
  int characters = 0;
  for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
    if (!u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)) continue;
    ++characters;
    const std::u16string unit = Utf16Of(static_cast<char32_t>(c));
    const std::u16string zwj = u"\u200D", halant = c == 0x200D ? u"\u200D" : u"\u200C";
    const std::u16string line = characters > 1 ? u"\r\n" : u"";  // a line each
    text += line + u"\u0915" + unit + u"\u0916 a" + unit + u"b \u0915\u094D" + unit + u"\u0937";
    read += line + u"\u0915" + (c == 0x200D ? zwj : u"") + u"\u0916 ab \u0915\u094D" + halant + u"\u0937";
    roman += u"ka" + unit + u"ma ";
    romanRead += u"kama ";
    fontCode += firstCode + unit + restCodes + u" ";
    fontCodeRead += firstCode + restCodes + u" ";
  }
  EXPECT_EQ(characters, 4174);  // Unicode 15.0
  RecordingEditor& reference = NewEditor();
  PutWide(reference, &CHalvILEditBase::put_Unicode, read);
  const std::string want = Get(reference, &CHalvILEditBase::get_Text);
  auto got = ways.OfText(text);
  for (bool references : {false, true})
    for (const auto& way : ways.OfPage("<p>" + PageBody(text, references) + "</p>")) got.push_back(way);
  for (const auto& [way, document] : got) EXPECT_TRUE(document == want) << way << ": " << Parting(document, want);

  const std::string phonetic = ways.OfBytes(roman, true), phoneticWant = ways.OfBytes(romanRead, true);
  EXPECT_TRUE(phonetic == phoneticWant) << "phonetic text: " << Parting(phonetic, phoneticWant);
  const std::string indian = ways.OfBytes(fontCode, false), indianWant = ways.OfBytes(fontCodeRead, false);
  EXPECT_TRUE(indian == indianWant) << "pasted as Indian text: " << Parting(indian, indianWant);
}

// Rule: a character goes in as a browser shows it (Chromium, in a page and
// in plain text alike): the line and paragraph separators as a blank each,
// folded with no blank beside them and kept at a line's start; the next line
// control as nothing (after a halant the halant shows: the explicit halant);
// a soft hyphen as nothing that tells no language, so that the blanks and
// marks before it keep theirs; a joiner after a digit or a danda as nothing.
// Each text of ShownAlikeTexts reads as the one beside it, which the browser
// draws alike, on every way in: the Unicode property, a paste of text, and
// a page with the characters as themselves or by reference, put as HTML (as
// characters, and as a UTF-8 file's bytes with its mark), set as the text and
// pasted.
TEST_F(EditorTest, WhatABrowserShowsAsABlankOrNothingOnEveryWayIn) {
  WaysIn ways{NewEditor(), NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); })};
  for (const auto& c : testsupport::ShownAlikeTexts()) {
    SCOPED_TRACE(Utf8(c.text));
    const std::string want = ways.OfText(c.shown).front().second;
    auto got = ways.OfText(c.text);
    for (bool references : {false, true}) {
      // A reference to 133 names code page 1252's ellipsis, as a browser reads
      // it: the next line control is written as itself only.
      if (references && c.text.find(u'\u0085') != std::u16string::npos) continue;
      const std::string body = "<p>" + PageBody(c.text, references) + "</p>";
      for (const auto& way : ways.OfPage(body)) got.push_back(way);
      // A page file's bytes as a host read them: UTF-8 told by its mark.
      RecordingEditor& e = ways.plain;
      e.ClearText();
      Put(e, &CHalvILEditBase::put_HTML, "\xEF\xBB\xBF" + body);
      got.emplace_back("HTML put as a file's bytes", Get(e, &CHalvILEditBase::get_Text));
    }
    for (const auto& [way, document] : got)
      EXPECT_EQ(testsupport::Hex(document), testsupport::Hex(want)) << way;
  }
  // Text whose characters stand for bytes reads so too.
  for (bool phonetic : {true, false}) {
    EXPECT_EQ(testsupport::Hex(ways.OfBytes(u"ka\u2028ma\u0085 ga\u2029", phonetic)),
              testsupport::Hex(ways.OfBytes(u"ka ma ga ", phonetic)))
        << (phonetic ? "phonetic text" : "pasted as Indian text");
  }
  // The documents the issue named, byte by byte.
  RecordingEditor& e = ways.plain;
  auto plain = [&](const std::u16string& text) {
    e.ClearText();
    PutWide(e, &CHalvILEditBase::put_Unicode, text);
    return testsupport::Hex(Get(e, &CHalvILEditBase::get_PlainISCII));
  };
  EXPECT_EQ(plain(u"\u0915\u2028\u0937"), testsupport::Hex("\xB3 \xD6"));
  EXPECT_EQ(plain(u"\u0967\u0968\u200D\u0969"), testsupport::Hex("\xF2\xF3\xF4"));
  e.ClearText();
  PutWide(e, &CHalvILEditBase::put_Unicode, u"\u0915 \u00AD\u0916");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text).find("\xEF\x41"), std::string::npos) << "no English";
}

// Rule: the options of a list are texts of their own, each on a line of its
// own as a browser's text of the page gives them (and a list box shows
// them): never run together into one word. The list's edges end the lines
// around it.
TEST_F(EditorTest, AListsOptionsAreLinesOfTheirOwn) {
  WaysIn ways{NewEditor(), NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); })};
  const struct {
    std::string page;
    std::u16string shown;
  } cases[] = {
      {"<select><option>\xE0\xA4\x95\xE0\xA5\x8D<option>\xE0\xA4\xB7</select>", u"\u0915\u094D\r\n\u0937"},
      {"<p>abc <select><option>a</option><option>b</option></select> def</p>", u"abc\r\na\r\nb\r\ndef"},
      {"x<select size=2><optgroup label=g><option>\xE0\xA4\x95<option>\xE0\xA4\x96</optgroup></select>y",
       u"x\r\n\u0915\r\n\u0916\r\ny"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    const std::string want = ways.OfText(c.shown).front().second;
    for (const auto& [way, document] : ways.OfPage(c.page))
      EXPECT_EQ(testsupport::Hex(document), testsupport::Hex(want)) << way;
  }
}

// Rule: the language of blanks, marks and digits is the Unicode text's own
// reading (blanks and marks before an English word on its line go with the
// word, others stay in the language before them), whichever way the text
// comes: as Unicode text, or as a page whose characters are written as
// themselves or by reference and split by inline tags. Every character from
// U+0021 to U+2FFF between two Hindi letters (but the control characters,
// "<" and "&", which a page writes otherwise), and fixed-seed
// random texts of Hindi and English words, digits, blanks and marks, lines
// and texts beginning with marks among them.
TEST_F(EditorTest, TheLanguageOfMarksIsOneRuleOnEveryWayIn) {
  WaysIn ways{NewEditor(), NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); })};
  auto same = [&](const std::u16string& text, const std::string& body, const std::string& what) {
    const auto unicode = ways.OfText(text);
    const std::string want = unicode.front().second;
    for (const auto& [way, document] : unicode) EXPECT_TRUE(document == want) << way << ", " << what;
    for (const auto& [way, document] : ways.OfPage(body))
      EXPECT_TRUE(document == want) << way << ", " << what << ": " << Parting(document, want);
  };
  std::u16string lines;
  int characters = 0;
  for (char16_t c = 0x21; c < 0x3000; ++c) {
    if ((c >= 0x7F && c < 0xA0) || c == '<' || c == '&' || (c >= 0xD800 && c < 0xE000)) continue;
    lines += (lines.empty() ? u"" : u" ") + std::u16string(u"\u0915") + c + u"\u0916";
    ++characters;
  }
  for (bool references : {false, true})
    same(lines, "<p>" + PageBody(lines, references) + "</p>", references ? "every character by reference" : "every character");

  const std::u16string hindi[] = {u"\u0915\u092E\u0932", u"\u0918\u0930", u"\u0939\u093F\u0928\u094D\u0926\u0940",
                                  u"\u0967\u0968", u"\u0964"};
  const std::u16string english[] = {u"lotus", u"Home", u"a", u"2024", u"caf\u00E9"};
  const std::u16string marks[] = {u" ", u"  ", u",", u".", u"!", u"?", u"(", u")", u"\"", u"'", u"-", u":", u";",
                                  u"\u00A0", u"\u2014", u"42", u"\u201C", u"/"};
  const char* const tags[] = {"<b>", "</b>", "<i>", "</i>", "<span>", "</span>", "<u>", "</u>"};
  std::mt19937 random(115);
  int texts = 0;
  // A random line: words and marks, one blank between words, none at its
  // edges, as a page shows its text.
  auto line = [&] {
    std::u16string text;
    const int tokens = 1 + static_cast<int>(random() % 10);
    for (int k = 0; k < tokens; ++k) {
      switch (random() % 3) {
        case 0: text += hindi[random() % std::size(hindi)]; break;
        case 1: text += english[random() % std::size(english)]; break;
        default: text += marks[random() % std::size(marks)]; break;
      }
    }
    for (size_t at; (at = text.find(u"  ")) != std::u16string::npos;) text.erase(at, 1);
    while (!text.empty() && text.front() == u' ') text.erase(0, 1);
    while (!text.empty() && text.back() == u' ') text.pop_back();
    return text.empty() ? std::u16string(u"-") : text;
  };
  // Texts of lines, each line's start a start of its own, the text's first
  // the text's start.
  for (int round = 0; round < 40; ++round) {
    std::u16string text;
    for (int k = 0; k < 15; ++k) text += (k ? u"\r\n" : u"") + line();
    // The page: each character as itself or by reference, inline tags
    // between them here and there.
    std::string body;
    for (size_t i = 0; i < text.size(); ++i) {
      if (random() % 4 == 0) body += tags[random() % std::size(tags)];
      if (text[i] != u'\r') body += PageBody(text.substr(i, 1), random() % 2 == 0);
    }
    same(text, "<p>" + body + "</p>", Utf8(text));
    texts += 15;
  }
  std::printf("[ marks     ] %d characters between Hindi letters, %d random lines, each on five ways in\n", characters,
              texts);
}

// Data another program placed need not end in a terminator: only the block's
// bytes are read.
TEST_F(EditorTest, UnterminatedDataIsReadWithinItsBlock) {
  Place(RegisterClipboardFormatA("ACII"), "\xEF\x40xyz", 5);
  RecordingEditor& e = NewEditor();
  Command(e, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "xyz");
  const char16_t units[] = {u'p', u'q'};
  Place(CF_UNICODETEXT, units, sizeof units);
  Command(e, CHalvOcxView::kCmdPaste);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "xyzpq");  // the caret after what went in
}

// Text in the Indian-language font's code pasted as that language's text.
TEST_F(EditorTest, PastingFontCodeAsIndianText) {
  RecordingEditor& e = NewEditor();
  const std::string iscii = ToIscii("कमल");
  std::vector<char> glyphs(5 * iscii.size() + 1, 0);
  e.Manager()->SC2FC(2, iscii.data(), static_cast<int>(iscii.size()), glyphs.data(), "HINtarv0");
  ASSERT_NE(glyphs[0], 0);
  Place(CF_TEXT, glyphs.data(), std::strlen(glyphs.data()) + 1);
  Command(e, CHalvOcxView::kCmdPasteIndian);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), iscii);
  // An ordinary paste takes the bytes as they are.
  RecordingEditor& plain = NewEditor();
  Command(plain, CHalvOcxView::kCmdPaste);
  EXPECT_NE(Get(plain, &CHalvILEditBase::get_PlainISCII), iscii);
}

// The editor's accelerators, as a host's loop hands keys over before they
// are dispatched.
TEST_F(EditorTest, AcceleratorKeys) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { x.put_DefLanguage(0); });
  Type(e, "ab");
  auto press = [&](std::initializer_list<int> keys) {
    for (int k : keys) platform::wnd::InputKey(k, true);
    for (auto k = std::rbegin(keys); k != std::rend(keys); ++k) platform::wnd::InputKey(*k, false);
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (e.PreTranslateKey(&m)) continue;
      TranslateMessage(&m);
      DispatchMessageA(&m);
    }
  };
  press({VK_CONTROL, 'A'});
  press({VK_CONTROL, 'C'});
  EXPECT_EQ(Read(RegisterClipboardFormatA("ACII")), kStart + "\xEF\x41" + "ab");
  press({VK_CONTROL, 'X'});
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "");
  press({VK_SHIFT, VK_INSERT});
  press({VK_CONTROL, 'V'});
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "abab");
  e.events.clear();
  press({VK_CONTROL, 'I'});  // to the control's language and back
  press({VK_CONTROL, 'I'});
  EXPECT_EQ(e.events, (std::vector<std::string>{"LanguageChanged", "LanguageChanged"}));
  press({VK_CONTROL, VK_TAB});
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "abab\t");
}

}  // namespace
}  // namespace sorventtest
