// The editor control's properties and methods, before and after the start.
#include <gtest/gtest.h>

#include <algorithm>

#include "devanagari.h"
#include "editor_fixture.h"

namespace sorventtest {
namespace {

using testsupport::ToIscii;
const std::string kStart = "\xEF\x40";

void Inscript(RecordingEditor& e) { Put(e, &CHalvILEditBase::put_ILKeyboard, "Inscript"); }

TEST(Defaults, BeforeTheStart) {
  RecordingEditor e;
  auto num = [&](HRESULT (CHalvILEditBase::*get)(long*)) {
    long v = -7;
    (e.*get)(&v);
    return v;
  };
  EXPECT_EQ(num(&CHalvILEditBase::get_Static), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_Locked), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_EngFontSize), 10);
  EXPECT_EQ(num(&CHalvILEditBase::get_ILanguage), 1);
  EXPECT_EQ(num(&CHalvILEditBase::get_ILFontSize), 18);
  EXPECT_EQ(num(&CHalvILEditBase::get_HTMLText), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_SingleLine), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_DefLanguage), 1);
  EXPECT_EQ(num(&CHalvILEditBase::get_Border), 1);
  EXPECT_EQ(num(&CHalvILEditBase::get_Numeric), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_MaxLength), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_Enabled), 1);
  EXPECT_EQ(num(&CHalvILEditBase::get_IsOK), 0);
  EXPECT_EQ(num(&CHalvILEditBase::get_HasIL), 0);
  short s = -7;
  e.get_Appearance(&s);
  EXPECT_EQ(s, 1);
  e.get_ScrollBars(&s);
  EXPECT_EQ(s, 2);
  OLE_COLOR c = 1;
  e.get_BGColor(&c);
  EXPECT_EQ(c, GetSysColor(COLOR_WINDOW));
  e.get_TextColor(&c);
  EXPECT_EQ(c, 0u);
  for (auto get : {&CHalvILEditBase::get_Text, &CHalvILEditBase::get_ILFont, &CHalvILEditBase::get_EngFont,
                   &CHalvILEditBase::get_PersistFilename, &CHalvILEditBase::get_LeftPrintHeader,
                   &CHalvILEditBase::get_RightPrintHeader, &CHalvILEditBase::get_Unicode,
                   &CHalvILEditBase::get_PCISCII, &CHalvILEditBase::get_PlainISCII})
    EXPECT_EQ(Get(e, get), "");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_ILKeyboard), "Phonetic");
  // No value before the start.
  HRESULT hr = S_OK;
  for (auto get : {&CHalvILEditBase::get_HTML, &CHalvILEditBase::get_RTF, &CHalvILEditBase::get_HRef}) {
    Get(e, get, &hr);
    EXPECT_EQ(hr, S_FALSE);
  }
  BSTR out = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(e.get_CurrWord(&out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(e.get_Keyboards(&out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, u"<p>x</p>"), S_FALSE);
}

TEST_F(EditorTest, TextSetBeforeTheWindowGoesIntoTheEditor) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Put(x, &CHalvILEditBase::put_Text, kStart + "abc");
    EXPECT_EQ(Get(x, &CHalvILEditBase::get_Text), kStart + "abc");
  });
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "abc");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), kStart + "\xEF\x41" + "abc");  // English, announced
  // Unicode set before the start is converted at the start.
  RecordingEditor& u = NewEditor([](RecordingEditor& x) {
    PutWide(x, &CHalvILEditBase::put_Unicode, u"\u0915\u092E\u0932 ok");
    EXPECT_EQ(GetWide(x, &CHalvILEditBase::get_Unicode), u"\u0915\u092E\u0932 ok");
  });
  EXPECT_EQ(Get(u, &CHalvILEditBase::get_PlainISCII), ToIscii("कमल") + " ok");
}

// What the document cannot hold is "?", each in its place; nothing after it
// is lost.
TEST_F(EditorTest, UnicodeTheDocumentCannotHoldBecomesQuestionMarks) {
  RecordingEditor& e = NewEditor();
  const char16_t value[] = u"a\U0001F600b" u"\xD800" u"c" u"\xFFFF" u"d\0e \u0915";
  BSTR text = SysAllocStringLen(value, static_cast<UINT>(std::size(value) - 1));
  EXPECT_EQ(e.put_Unicode(text), S_OK);
  SysFreeString(text);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "a?b?c?d?e " + testsupport::ToIscii("क"));
}

TEST_F(EditorTest, UnicodeInAndOut) {
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u"\u092D\u093E\u0930\u0924 India"), S_OK);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), ToIscii("भारत") + " India");
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"\u092D\u093E\u0930\u0924 India");
  long hasIL = 0;
  e.get_HasIL(&hasIL);
  EXPECT_EQ(hasIL, 1);
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u""), S_OK);
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"");
}

// A no-break space is a blank: the document holds it as a blank in the
// language a blank in its place would have (English before an English word
// after Hindi), so the text keeps its languages through Unicode and back.
TEST_F(EditorTest, ANoBreakSpaceIsABlankInItsPlace) {
  RecordingEditor& e = NewEditor();
  const std::u16string texts[] = {u"\u0915\u00A0abc", u"\u0915 \u00A0abc", u"abc\u00A0\u0915", u"\u0915\u00A0\u0915"};
  for (const std::u16string& text : texts) {
    std::u16string blank = text;
    std::replace(blank.begin(), blank.end(), u'\u00A0', u' ');
    ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, blank), S_OK);
    const std::string withBlank = Get(e, &CHalvILEditBase::get_Text);
    ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, text), S_OK);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), withBlank);
    const std::u16string back = GetWide(e, &CHalvILEditBase::get_Unicode);
    ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, back), S_OK);
    EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), withBlank);
  }
}

TEST_F(EditorTest, WithHtmlTextTheMarkupIsParsed) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); });
  Put(e, &CHalvILEditBase::put_Text, "<html><body><p>Hello <b>world</b></p></body></html>");
  const std::string text = Get(e, &CHalvILEditBase::get_PlainISCII);
  EXPECT_NE(text.find("Hello world"), std::string::npos) << text;
  EXPECT_EQ(text.find('<'), std::string::npos) << text;
}

// HTML and RTF puts insert at the caret and answer whether anything went in.
TEST_F(EditorTest, HtmlAndRtfPuts) {
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, u"<p>hi</p>"), S_OK);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "hi");
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, u""), S_FALSE);
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_RTF, u"{\\rtf1 x}"), S_FALSE);  // no RTF filter is installed
  HRESULT hr = S_FALSE;
  const std::string html = Get(e, &CHalvILEditBase::get_HTML, &hr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_NE(html.find("hi"), std::string::npos);
  Get(e, &CHalvILEditBase::get_RTF, &hr);
  EXPECT_EQ(hr, S_FALSE);
}

// Pages as Chromium writes them (its --dump-dom of a Hindi page that
// declares UTF-8, and of an undeclared Latin-1 page: both serialised in
// UTF-8), put as the Unicode text they are, and put as their bytes read
// through code page 1252; and the Latin-1 page's own windows-1252 bytes. The
// text comes back through Unicode as the page says it: its Indian letters as
// they are, its Latin letters as English; a character neither ISCII nor code
// page 1252 holds, and the letter i with diaeresis (whose byte is ACII's
// escape), is "?".
TEST_F(EditorTest, HtmlPutTakesThePageAsUnicode) {
  const std::string hindiPage =
      "<html><head><meta charset=\"utf-8\"><title>t</title></head><body><p>\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2 is "
      "lotus, caf\xC3\xA9 \xC2\xA9 \xC2\xB6 \xE0\xA5\xA8\xE0\xA5\xA6</p></body></html>\n";
  const std::string latinPage =
      "<html><head></head><body><p>caf\xC3\xA9 \xC2\xA9 \xC2\xB6 na\xC3\xAFve \xE2\x82\xAC</p></body></html>\n";
  const std::u16string hindiText = u"\u0915\u092E\u0932 is lotus, caf\u00E9 \u00A9 \u00B6 \u0968\u0966";
  const std::u16string latinText = u"caf\u00E9 \u00A9 \u00B6 na?ve \u20AC";
  auto utf16 = [](const std::string& utf8) {
    std::u16string out;
    for (size_t i = 0; i < utf8.size();) {
      const auto b = static_cast<unsigned char>(utf8[i]);
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
      for (int k = 1; k < n; ++k) c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
      out += static_cast<char16_t>(c);
      i += static_cast<size_t>(n);
    }
    return out;
  };
  auto widened = [](const std::string& bytes) {  // as a host reads a file through code page 1252
    std::u16string out(bytes.size(), u' ');
    MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), static_cast<int>(out.size()));
    return out;
  };
  struct Case {
    const char* what;
    std::u16string page, text;
  } cases[] = {
      {"Hindi page as Unicode", utf16(hindiPage), hindiText},
      {"Hindi page as its bytes", widened(hindiPage), hindiText},
      {"Latin-1 page as Unicode", utf16(latinPage), latinText},
      {"Latin-1 page in windows-1252", widened("<p>caf\xE9 \xA9 &para; na\xEFve \x80</p>"), latinText},
      {"Unicode text in a page that declares another code", u"<meta charset=windows-1252><p>\u0915\u092E\u0932 \u00E9</p>",
       u"\u0915\u092E\u0932 \u00E9"},
      {"characters neither code holds", u"<p>\u0141\u0915\u20AD \U0001F600.</p>", u"?\u0915? ?."},
  };
  for (const Case& c : cases) {
    RecordingEditor& e = NewEditor();
    EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, c.page), S_OK) << c.what;
    EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), c.text) << c.what;
  }
}

// Every character of U+00A0 to U+00FF in a page as Chromium writes it,
// undeclared (taken as windows-1252) or declaring its charset, put as the
// Unicode text it is, comes back through Unicode as itself: alone at the
// document's start, inside a word, and all of them run together. Three characters have
// their own rule: the no-break space is a blank, as everywhere in the
// document, the letter i with diaeresis, whose byte is ACII's escape, is
// "?", and the soft hyphen, which shows nothing within a line, is nothing.
TEST_F(EditorTest, HtmlPutKeepsEveryLatin1Character) {
  auto readBack = [](char16_t c) -> std::u16string {
    return c == 0xA0 ? u" " : c == 0xEF ? u"?" : c == 0xAD ? u"" : std::u16string(1, c);
  };
  auto utf8 = [](const std::u16string& text) {
    std::string out;
    for (char16_t c : text) {
      if (c < 0x80) out += static_cast<char>(c);
      else out += static_cast<char>(0xC0 | c >> 6), out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
  };
  const std::u16string heads[] = {u"<html><head></head>", u"<html><head><meta charset=\"utf-8\"></head>",
                                  u"<html><head><meta charset=\"windows-1252\"></head>",
                                  u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  u"charset=ISO-8859-1\"></head>"};
  auto page = [](const std::u16string& head, const std::u16string& text) {
    return head + u"<body><p>" + text + u"</p></body></html>\n";
  };
  std::u16string all, allBack, words, wordsBack;
  for (char16_t c = 0xA0; c <= 0xFF; ++c) {
    all += c, allBack += readBack(c);
    words += std::u16string(u" a") + c + u"b", wordsBack += std::u16string(u" a") + readBack(c) + u"b";
  }
  struct Text {
    std::u16string text, back;
  };
  std::vector<Text> texts = {{all, allBack}, {u"x" + words, u"x" + wordsBack}};
  for (char16_t c = 0xA0; c <= 0xFF; ++c) texts.push_back({std::u16string(1, c) + u"!", readBack(c) + u"!"});
  RecordingEditor& e = NewEditor();
  int checked = 0;
  for (const std::u16string& head : heads) {
    for (const Text& t : texts) {
      std::vector<std::u16string> pages = {page(head, t.text)};
      for (const std::u16string& p : pages) {
        ASSERT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u""), S_OK);
        EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, p), S_OK) << utf8(p);
        EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), t.back) << utf8(p);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 4 * (2 + 96));
}

// A BSTR is the page's characters. A page that declares UTF-8 is taken as its
// bytes read through code page 1252 only where those bytes spell UTF-8 of a
// character beyond Latin-1 (a host read a UTF-8 file without decoding it);
// text such as "Ã©" is what it says. A byte-order mark in front of the
// characters is none of them; a UTF-8 file's mark read through code page 1252
// says the rest is that file's bytes. With HTMLText set, Text takes a page the
// same way.
TEST_F(EditorTest, APageIsItsCharacters) {
  auto widened = [](const std::string& bytes) {
    std::u16string out(bytes.size(), u' ');
    MultiByteToWideChar(1252, 0, bytes.data(), static_cast<int>(bytes.size()), out.data(), static_cast<int>(out.size()));
    return out;
  };
  const std::string kamal = "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2";
  const struct {
    const char* what;
    std::u16string page, text;
  } cases[] = {
      {"Latin letters that would spell UTF-8 of a Latin-1 letter", u"<meta charset=utf-8><p>\u00C3\u00A9 caf\u00E9</p>",
       u"\u00C3\u00A9 caf\u00E9"},
      {"a Hindi page read through code page 1252", widened("<meta charset=utf-8><p>" + kamal + " \xC3\xA9</p>"),
       u"\u0915\u092E\u0932 \u00E9"},
      {"a byte-order mark in front", u"\uFEFF<p>a\u0915</p>", u"a\u0915"},
      {"a UTF-8 file's mark read through code page 1252", widened("\xEF\xBB\xBF<p>x " + kamal + " caf\xC3\xA9</p>"),
       u"x \u0915\u092E\u0932 caf\u00E9"},
  };
  for (const auto& c : cases) {
    RecordingEditor& e = NewEditor();
    EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, c.page), S_OK) << c.what;
    EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), c.text) << c.what;
    RecordingEditor& t = NewEditor([](RecordingEditor& x) { x.put_HTMLText(1); });
    EXPECT_EQ(PutWide(t, &CHalvILEditBase::put_Text, c.page), S_OK) << c.what;
    EXPECT_EQ(GetWide(t, &CHalvILEditBase::get_Unicode), c.text) << c.what << " as Text";
  }
  // A mark alone is an empty page: nothing goes in.
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_HTML, u"\uFEFF"), S_FALSE);
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"");
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u"\uFEFF\u0915"), S_OK);
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"\u0915");
  // Text with HTMLText set before the window, in Hindi.
  RecordingEditor& before = NewEditor([](RecordingEditor& x) {
    x.put_HTMLText(1);
    PutWide(x, &CHalvILEditBase::put_Text, u"<p>\u0918\u0930 home</p>");
  });
  EXPECT_EQ(GetWide(before, &CHalvILEditBase::get_Unicode), u"\u0918\u0930 home");
}

// The letters of a script whose language is not installed are characters the
// document cannot hold: "?" each, never the Devanagari letters of the same
// ISCII bytes; through Unicode and through ACII that names their language.
TEST_F(EditorTest, AnotherScriptIsNeverDevanagari) {
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(PutWide(e, &CHalvILEditBase::put_Unicode, u"\u0995 \u0B95 \u0A15 \u09E8\u0915"), S_OK);
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"? ? ? ?\u0915");
  Put(e, &CHalvILEditBase::put_Text, "\xEF\x43\xB3\xDB \xEF\x42\xB3");
  EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), u"?? \u0915");
}

// An EXT with nothing after it to extend stands for no character: the
// document's Unicode has what is around it and no U+FFFD in its place. Before
// a sign byte it is the sign; before a letter byte it makes one unknown code.
TEST_F(EditorTest, AnExtWithNothingToExtendIsNoCharacter) {
  const struct {
    const char* what;
    std::string acii;
    std::u16string unicode;
  } cases[] = {
      {"a lone EXT", "\xF0", u""},
      {"a letter and EXT", "\xB3\xF0", u"\u0915"},
      {"EXT between words", "\xB3\xF0 \xB4", u"\u0915 \u0916"},
      {"EXT before a line end", "\xB3\xF0\r\n\xB4", u"\u0915\r\n\u0916"},
      {"EXT at the start, a sign after it", "\xF0\xBF\xB3", u"\u0970\u0915"},
  };
  for (const auto& c : cases) {
    RecordingEditor& e = NewEditor();
    Put(e, &CHalvILEditBase::put_Text, "\xEF\x42" + c.acii);
    EXPECT_EQ(GetWide(e, &CHalvILEditBase::get_Unicode), c.unicode) << c.what;
  }
}

// HTML asked for by name is in the display font's code where that code gives
// the text back (a sign with no letter before it is drawn on the font's
// placeholder and read back alone); where it cannot (a digit the font draws as
// an ASCII one, a joiner), the page is UTF-8, handed out as its characters.
TEST_F(EditorTest, HtmlGetIsInTheFontsCodeWhereThatGivesTheTextBack) {
  const struct {
    std::u16string text;
    const char16_t* charset;
  } cases[] = {
      {u"\u0915\u092E\u0932 is lotus", u"x-user-defined"},
      {u"ab \u0968 cd", u"utf-8"},
      {u"\u093E", u"x-user-defined"},
      {u"\u0915\u094D\u200D", u"utf-8"},
      {u"\u0915\u094D\u200C\u0937 \u0964 \u0970", u"utf-8"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
    RecordingEditor& a = NewEditor();
    ASSERT_EQ(PutWide(a, &CHalvILEditBase::put_Unicode, c.text), S_OK);
    const std::u16string html = GetWide(a, &CHalvILEditBase::get_HTML);
    EXPECT_NE(html.find(std::u16string(u"charset=\"") + c.charset + u"\""), std::u16string::npos)
        << std::string(html.begin(), html.end());
    if (std::u16string(c.charset) == u"utf-8") {
      for (char16_t ch : c.text)
        if (ch >= 0x0900) {
          EXPECT_NE(html.find(ch), std::u16string::npos) << "U+" << std::hex << static_cast<int>(ch);
        }
    }
    RecordingEditor& b = NewEditor();
    EXPECT_EQ(PutWide(b, &CHalvILEditBase::put_HTML, html), S_OK);
    EXPECT_EQ(GetWide(b, &CHalvILEditBase::get_Unicode), c.text);
  }
}

// What HTML get gives (display-font code, each run under its font, the page
// saying how its bytes are read) reads back through HTML put as the same text.
TEST_F(EditorTest, HtmlGetReadsBackThroughHtmlPut) {
  const std::u16string texts[] = {
      u"\u0915\u092E\u0932 is lotus, caf\u00E9 \u00A9 \u00B6",
      u"Hello world",
      u"\u0918\u0930 \u0915\u092E\u0932",
      u" 42, na\u00EFve \u20AC \u0915 (x) \u00E0 <b> & \"q\"",
  };
  for (const std::u16string& text : texts) {
    RecordingEditor& a = NewEditor();
    ASSERT_EQ(PutWide(a, &CHalvILEditBase::put_Unicode, text), S_OK);
    const std::u16string stored = GetWide(a, &CHalvILEditBase::get_Unicode);
    const std::u16string html = GetWide(a, &CHalvILEditBase::get_HTML);
    RecordingEditor& b = NewEditor();
    EXPECT_EQ(PutWide(b, &CHalvILEditBase::put_HTML, html), S_OK);
    EXPECT_EQ(GetWide(b, &CHalvILEditBase::get_Unicode), stored) << std::string(html.begin(), html.end());
  }
}

TEST_F(EditorTest, OtherEncodingsRoundTrip) {
  RecordingEditor& a = NewEditor();
  PutWide(a, &CHalvILEditBase::put_Unicode, u"\u0915\u092E\u0932 \u0918\u0930");
  const std::string pc = Get(a, &CHalvILEditBase::get_PCISCII);
  const std::string seven = Get(a, &CHalvILEditBase::get_SevenBitISCII);
  EXPECT_FALSE(pc.empty());
  EXPECT_FALSE(seven.empty());
  for (auto put : {&CHalvILEditBase::put_PCISCII, &CHalvILEditBase::put_SevenBitISCII}) {
    RecordingEditor& b = NewEditor();
    Put(b, put, put == &CHalvILEditBase::put_PCISCII ? pc : seven);
    EXPECT_EQ(Get(b, &CHalvILEditBase::get_PlainISCII), ToIscii("कमल घर"));
  }
}

TEST_F(EditorTest, InsertTextAndPhoneticText) {
  RecordingEditor& e = NewEditor();
  Put(e, &CHalvILEditBase::put_InsertText, kStart + "ab");
  EXPECT_EQ(e.events, std::vector<std::string>{"OnChar"});
  Put(e, &CHalvILEditBase::put_PhoneticText, "kamal");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_PlainISCII), "ab" + ToIscii("कमल"));
}

TEST_F(EditorTest, TheCurrentWordIsEmptyAfterEnglish) {
  RecordingEditor& e = NewEditor(Inscript);
  Type(e, "kj");
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_CurrWord), ToIscii("कर"));
  EXPECT_FALSE(Get(e, &CHalvILEditBase::get_CurrSyllable).empty());
  SendMessageA(e.Window(), WM_COMMAND, CHalvOcxView::kCmdEnglish, 0);
  Type(e, " ab");
  HRESULT hr = S_FALSE;
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_CurrWord, &hr), "");
  EXPECT_EQ(hr, S_OK);
}

TEST_F(EditorTest, LanguagesAndKeyboards) {
  RecordingEditor& e = NewEditor();
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Keyboards), "Phonetic::Inscript::Typewriter");
  // Out of range: nothing happens and nothing is said.
  EXPECT_EQ(e.put_ILanguage(14), S_OK);
  long language = 0;
  e.get_ILanguage(&language);
  EXPECT_EQ(language, 1);
  EXPECT_TRUE(platform::MessageBoxesShown().empty());
  // A language without data: the error event, then the message.
  EXPECT_EQ(e.put_ILanguage(5), S_FALSE);
  EXPECT_EQ(e.events, std::vector<std::string>{"OnError"});
  ASSERT_EQ(platform::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(platform::MessageBoxesShown()[0].text, "The system is low on resources.");
  EXPECT_EQ(platform::MessageBoxesShown()[0].caption, "IL Edit");
  EXPECT_EQ(platform::MessageBoxesShown()[0].owner, e.Window());
  e.get_ILanguage(&language);
  EXPECT_EQ(language, 1);
  // Language: the language at the selection, changed from the caret on.
  EXPECT_EQ(e.put_Language(0), S_OK);
  Type(e, "a");
  e.get_Language(&language);
  EXPECT_EQ(language, 0);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_Text), kStart + "\xEF\x41" + "a");  // English, announced
}

TEST_F(EditorTest, AFontOfAnotherScriptIsKeptButNotUsed) {
  RecordingEditor& e = NewEditor([](RecordingEditor& x) {
    Put(x, &CHalvILEditBase::put_ILFont, "Arial");
    EXPECT_EQ(Get(x, &CHalvILEditBase::get_ILFont), "Arial");
  });
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_ILFont), "HINtarv0");
  EXPECT_STREQ(e.ScreenFonts().At(CDisplayFontSet::kIndian).font.lfFaceName, "HINtarv0");
  EXPECT_STREQ(e.GetFont(1), "HINtarv0");  // what the engine converts for
  EXPECT_EQ(Put(e, &CHalvILEditBase::put_ILFont, ""), S_FALSE);
  EXPECT_EQ(Put(e, &CHalvILEditBase::put_EngFont, ""), S_OK);
  EXPECT_EQ(Get(e, &CHalvILEditBase::get_EngFont), "Arial");
}

TEST_F(EditorTest, AFontSizeChangesTheLines) {
  RecordingEditor& e = NewEditor();
  const float ascent = e.GetFontAscent(1);
  EXPECT_EQ(e.put_ILFontSize(36), S_OK);
  long size = 0;
  e.get_ILFontSize(&size);
  EXPECT_EQ(size, 36);
  EXPECT_GT(e.GetFontAscent(1), 1.8f * ascent);
  EXPECT_EQ(e.GetFontSize(1), 36);
}

TEST_F(EditorTest, FlagsAndMethods) {
  RecordingEditor& e = NewEditor();
  e.put_Locked(1);
  long flag = 0;
  e.get_Static(&flag);
  EXPECT_EQ(flag, 1);
  e.put_Static(0);
  e.get_Locked(&flag);
  EXPECT_EQ(flag, 0);
  e.put_Enabled(0);
  EXPECT_FALSE(IsWindowEnabled(e.Window()));
  e.put_Enabled(1);
  EXPECT_TRUE(IsWindowEnabled(e.Window()));
  // Members without an effect.
  BSTR out = reinterpret_cast<BSTR>(1);
  EXPECT_EQ(e.get_ILFontFilename(&out), S_OK);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(e.put_SwitchKey(5), S_OK);
  // SetSize keeps the top-left corner.
  EXPECT_EQ(e.SetSize(200, 50), S_OK);
  RECT r;
  GetWindowRect(e.Window(), &r);
  POINT p{r.left, r.top};
  ScreenToClient(frame_, &p);
  EXPECT_EQ(p.x, 10);
  EXPECT_EQ(p.y, 10);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 50);
  EXPECT_EQ(e.TestErrorEvent(), S_OK);
  EXPECT_EQ(e.events, std::vector<std::string>{"OnError"});
  ASSERT_EQ(platform::MessageBoxesShown().size(), 1u);
  EXPECT_EQ(platform::MessageBoxesShown()[0].text, "Unable to load control resources.");
}

}  // namespace
}  // namespace sorventtest
