// Every format the editor hands out reads back as the document it came from:
// what a get (or a copy) gives, a put (or a paste) into an empty editor turns
// into the same text in the same languages. Swept over every code point of
// the Devanagari block and the digits of the nine scripts, alone, between
// English words and inside a Hindi word, with English at the start, in the
// middle and at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "editor_fixture.h"
#include "engine/app_lsm.h"
#include "hindi_dictionary.h"
#include "platform/global_memory.h"

namespace sorventtest {
namespace {

// A document as the editor holds it: paragraphs of bytes, each byte with the
// language it is in (read from the ACII the editor hands out, whose escapes
// say where languages change).
struct Byte {
  unsigned char byte;
  int language;
  bool operator==(const Byte&) const = default;
};
using Paragraph = std::vector<Byte>;
using Document = std::vector<Paragraph>;

Document ReadDocument(const std::string& acii) {
  Document doc(1);
  int language = 1;  // the editor's own language, Hindi
  for (size_t i = 0; i < acii.size(); ++i) {
    const auto c = static_cast<unsigned char>(acii[i]);
    if (c == 0xEF && i + 1 < acii.size()) {
      const auto a = static_cast<unsigned char>(acii[++i]);
      if (a == 0x40 || a == 0x42) language = 1;
      else if (a == 0x41) language = 0;
      else if (a >= 0x43) language = a;  // another language: its byte stands for it
      continue;
    }
    if (c == '\r' || c == '\n') {
      if (c == '\n' && i > 0 && acii[i - 1] == '\r') continue;
      doc.emplace_back();
      continue;
    }
    doc.back().push_back({c, language});
  }
  return doc;
}

std::string ShownBytes(const Paragraph& p) {
  std::string out;
  char text[16];
  for (const Byte& b : p) {
    std::snprintf(text, sizeof text, "%02X/%d ", b.byte, b.language);
    out += text;
  }
  return out;
}

void SendCommand(RecordingEditor& e, UINT command) { SendMessageA(e.Window(), WM_COMMAND, command, 0); }

// The characters swept: the Devanagari block, and the digits of the nine
// scripts (Devanagari, Bengali, Gurmukhi, Gujarati, Oriya, Tamil, Telugu,
// Kannada, Malayalam).
std::vector<char16_t> Characters() {
  std::vector<char16_t> out;
  for (char16_t c = 0x0900; c <= 0x097F; ++c) out.push_back(c);
  for (char16_t zero : {0x0966, 0x09E6, 0x0A66, 0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66})
    for (char16_t d = 0; d < 10; ++d)
      if (zero != 0x0966) out.push_back(static_cast<char16_t>(zero + d));
  return out;
}

// The places a character is put in: X stands for it.
const char16_t* const kPlaces[] = {
    u"X",                                   // alone
    u"ab X cd",                             // between English words
    u"\u0915X\u0932",                       // inside a Hindi word
    u"ab \u0915X\u0932",                    // English at the start
    u"\u0915X\u0932 ab \u0915X\u0932",      // English in the middle
    u"\u0915X\u0932 ab",                    // English at the end
    u"xray\u0915X\u0932quiz \u0915X\u0932",  // English touching Hindi
};

std::u16string Place(const char16_t* place, char16_t c) {
  std::u16string out;
  for (const char16_t* p = place; *p; ++p) out += *p == u'X' ? std::u16string(1, c) : std::u16string(1, *p);
  return out;
}

// A character the document cannot hold: it comes in as "?" (the document
// holds ISCII in Hindi and English, the languages installed).
bool Held(RecordingEditor& e, char16_t c) {
  PutWide(e, &CHalvILEditBase::put_Unicode, std::u16string(1, c));
  return GetWide(e, &CHalvILEditBase::get_Unicode) != u"?";
}

class RoundTrip : public EditorTest {
 protected:
  // The routes: a get and a put of a property, or a copy and a paste of one
  // clipboard format.
  struct Route {
    const char* name;
    std::function<void(RecordingEditor& from, RecordingEditor& to)> run;
  };
  std::vector<Route> Routes() {
    auto property = [](HRESULT (CHalvILEditBase::*get)(BSTR*), HRESULT (CHalvILEditBase::*put)(BSTR)) {
      return [get, put](RecordingEditor& from, RecordingEditor& to) {
        const std::u16string value = GetWide(from, get);
        to.ClearText();
        PutWide(to, put, value);
      };
    };
    auto clipboard = [](const char* format) {
      return [format](RecordingEditor& from, RecordingEditor& to) {
        const UINT cf = format ? RegisterClipboardFormatA(format) : CF_UNICODETEXT;
        SendCommand(from, CHalvOcxView::kCmdSelectAll);
        SendCommand(from, CHalvOcxView::kCmdCopy);
        // Only this format stays on the clipboard, as another program places it.
        std::string bytes;
        ASSERT_TRUE(OpenClipboard(nullptr));
        if (HANDLE h = GetClipboardData(cf)) {
          bytes.assign(static_cast<const char*>(GlobalLock(h)), GlobalSize(h));
          GlobalUnlock(h);
        }
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
        GlobalUnlock(block);
        SetClipboardData(cf, block);
        CloseClipboard();
        to.ClearText();
        SendCommand(to, CHalvOcxView::kCmdPaste);
      };
    };
    return {
        {"Text (ACII)", property(&CHalvILEditBase::get_Text, &CHalvILEditBase::put_Text)},
        {"HTML", property(&CHalvILEditBase::get_HTML, &CHalvILEditBase::put_HTML)},
        {"PCISCII", property(&CHalvILEditBase::get_PCISCII, &CHalvILEditBase::put_PCISCII)},
        {"SevenBitISCII", property(&CHalvILEditBase::get_SevenBitISCII, &CHalvILEditBase::put_SevenBitISCII)},
        {"Unicode", property(&CHalvILEditBase::get_Unicode, &CHalvILEditBase::put_Unicode)},
        {"copy and paste: ACII", clipboard("ACII")},
        {"copy and paste: ISCII8", clipboard("ISCII8")},
        {"copy and paste: Unicode", clipboard(nullptr)},
        {"copy and paste: HTML Format", clipboard("HTML Format")},
    };
  }
};

// The exceptions, each with its reason; a case one excuses is counted, and
// every other case must come back whole.
struct Exception {
  const char* route;  // nullptr: every route
  std::function<bool(char16_t)> applies;
  const char* reason;
};

TEST_F(RoundTrip, EveryFormatGivesTheDocumentBack) {
  RecordingEditor& from = NewEditor();
  RecordingEditor& to = NewEditor();
  const std::vector<char16_t> characters = Characters();
  std::map<char16_t, bool> held;
  for (char16_t c : characters) held[c] = Held(from, c);

  const Exception exceptions[] = {
      {"Unicode put and get", [](char16_t c) { return c == 0x093C; },
       "a nukta after a consonant that has a nukta letter of its own (U+0958 to U+095F) is held as ISCII holds "
       "that letter, and read back as it: the same character (U+0915 U+093C and U+0958 are canonically "
       "equivalent)"},
  };
  std::map<const Exception*, int> excused;
  auto excuse = [&](const char* route, char16_t c) {
    for (const Exception& e : exceptions)
      if ((!e.route || std::strcmp(e.route, route) == 0) && e.applies(c)) return ++excused[&e], true;
    return false;
  };
  int checked = 0, unheld = 0;

  // The source route: Unicode put, then get, gives the text back for every
  // character the document holds; one it cannot hold is "?".
  for (char16_t c : characters) {
    if (!held[c]) {
      ++unheld;
      continue;
    }
    for (const char16_t* place : kPlaces) {
      const std::u16string text = Place(place, c);
      PutWide(from, &CHalvILEditBase::put_Unicode, text);
      ++checked;
      const std::u16string back = GetWide(from, &CHalvILEditBase::get_Unicode);
      if (back != text && !excuse("Unicode put and get", c))
        ADD_FAILURE() << "Unicode put and get: U+" << std::hex << static_cast<int>(c) << " in \"" << Utf8(text)
                      << "\" came back as \"" << Utf8(back) << "\"";
    }
  }

  // Each character alone in a document of its own (those the document cannot
  // hold are all one document, "?"); the other places as the paragraphs of
  // one document per place, one paragraph a character.
  struct Doc {
    std::u16string text;
    std::vector<char16_t> of;  // the character of each paragraph
    const char16_t* place;
  };
  std::vector<Doc> documents;
  bool unheldAlone = false;
  for (char16_t c : characters) {
    if (!held[c] && std::exchange(unheldAlone, true)) continue;
    documents.push_back({std::u16string(1, c), {c}, kPlaces[0]});
  }
  for (size_t p = 1; p < std::size(kPlaces); ++p) {
    std::u16string text;
    std::vector<char16_t> of;
    for (char16_t c : characters) {
      if (!text.empty()) text += u"\r\n";
      text += Place(kPlaces[p], c);
      of.push_back(c);
    }
    documents.push_back({text, of, kPlaces[p]});
  }
  const std::vector<Route> routes = Routes();
  for (const auto& [text, of, place] : documents) {
    PutWide(from, &CHalvILEditBase::put_Unicode, text);
    const Document source = ReadDocument(Get(from, &CHalvILEditBase::get_Text));
    ASSERT_EQ(source.size(), of.size()) << Utf8(text);
    for (const Route& route : routes) {
      route.run(from, to);
      const Document back = ReadDocument(Get(to, &CHalvILEditBase::get_Text));
      for (size_t p = 0; p < of.size(); ++p) {
        ++checked;
        const Paragraph none;
        const Paragraph& got = p < back.size() ? back[p] : none;
        if (got == source[p] || excuse(route.name, of[p])) continue;
        ADD_FAILURE() << route.name << ": U+" << std::hex << static_cast<int>(of[p]) << " in \""
                      << Utf8(Place(place, of[p])) << "\"\n  went out as " << ShownBytes(source[p])
                      << "\n  came back as " << ShownBytes(got);
      }
      EXPECT_EQ(back.size(), source.size()) << route.name << ": " << Utf8(text.substr(0, 40));
    }
  }
  int excusedAll = 0;
  for (const Exception& e : exceptions) {
    std::printf("[ exception ] %s: %d cases: %s\n", e.route ? e.route : "every route", excused[&e], e.reason);
    excusedAll += excused[&e];
  }
  std::printf("[ swept     ] %zu characters (%d the document cannot hold: \"?\"), %d cases checked, %d excused\n",
              characters.size(), unheld, checked, excusedAll);
  const size_t alone = characters.size() - static_cast<size_t>(unheld) + (unheld > 0 ? 1 : 0);
  EXPECT_EQ(checked, static_cast<int>((characters.size() - static_cast<size_t>(unheld)) * std::size(kPlaces) +
                                      routes.size() * (alone + characters.size() * (std::size(kPlaces) - 1))));
}

// INV, ISCII's consonant that is not drawn, wherever it stands in a line:
// at the line's start, after a blank, an English letter, a mark, an English
// digit, a script digit, a danda, another INV, a vowel, a consonant, a vowel
// sign or a halant; before every letter and sign (0xA1 to 0xEA), a blank, or
// nothing. The typewriter's
// key of the sign I types INV and the sign until its consonant comes, so a
// learner's or writer's text holds it. Rule: every way out and back in (the
// Unicode and HTML properties, a page of the lines with <br> between them,
// copy and paste as Unicode and as HTML) gives each line back, but where
// Unicode cannot tell INV from another text: the table below, each with why.
TEST_F(RoundTrip, InvComesBackWhereverItStands) {
  RecordingEditor& from = NewEditor();
  RecordingEditor& to = NewEditor();
  // (A blank at a line's start or end is none in a page: the lines have none.)
  const std::string befores[] = {"",      "\xB3 ",       "\xEF\x41" "a\xEF\x42", "\xB3,",    "\xEF\x41" "1\xEF\x42",
                                 "\xF2",  "\xB3\xEA",    "\xD9",                 "\xA4",     "\xB3",
                                 "\xB3\xDA", "\xB3\xE8"};
  std::vector<std::string> afters = {"", " \xB3"};
  for (int b = 0xA1; b <= 0xEA; ++b) afters.push_back(std::string(1, static_cast<char>(b)));
  std::string acii;
  for (const std::string& before : befores)
    for (const std::string& after : afters) acii += (acii.empty() ? "" : "\r\n") + before + "\xD9" + after;
  Put(from, &CHalvILEditBase::put_Text, acii);
  const Document source = ReadDocument(Get(from, &CHalvILEditBase::get_Text));
  ASSERT_EQ(source.size(), std::size(befores) * afters.size());
  // What the line draws as, in the display font.
  auto drawn = [&](const Paragraph& p) {
    std::string bytes;
    for (const Byte& b : p) bytes += static_cast<char>(b.byte);
    std::vector<char> codes(8 * bytes.size() + 8, 0);
    from.Manager()->SC2FC(2, bytes.c_str(), static_cast<int>(bytes.size()), codes.data(), "HINtarv0");
    return std::string(codes.data());
  };
  const struct {
    const char* why;
    std::function<Paragraph(Paragraph)> gives;  // the line as it comes back
  } exceptions[] = {
      {"INV after a halant: Unicode writes it as a joiner after the halant, as it writes the soft halant (ISCII's "
       "halant and nukta), which it reads back",
       [](Paragraph p) {
         for (size_t k = 1; k < p.size(); ++k)
           if (p[k].byte == 0xD9 && p[k - 1].byte == 0xE8) p[k].byte = 0xE9;
         return p;
       }},
  };
  std::vector<Route> routes = Routes();
  std::erase_if(routes, [](const Route& r) {
    return std::strstr(r.name, "Unicode") == nullptr && std::strstr(r.name, "HTML") == nullptr;
  });
  routes.push_back({"a page of lines with <br> between them", [](RecordingEditor& from, RecordingEditor& to) {
                      std::string page = "<html><head><meta charset=\"utf-8\"></head><body>";
                      for (char16_t c : GetWide(from, &CHalvILEditBase::get_Unicode))
                        page += c == u'\n' ? std::string("<br>") : c == u'\r' ? std::string() : Utf8(std::u16string(1, c));
                      to.ClearText();
                      PutWide(to, &CHalvILEditBase::put_HTML, Utf16(page + "</body></html>"));
                    }});
  std::map<std::string, int> excused;
  int checked = 0, alike = 0;
  for (const Route& route : routes) {
    route.run(from, to);
    const Document back = ReadDocument(Get(to, &CHalvILEditBase::get_Text));
    EXPECT_EQ(back.size(), source.size()) << route.name;
    for (size_t p = 0; p < source.size() && p < back.size(); ++p) {
      ++checked;
      if (back[p] == source[p]) continue;
      bool named = false;
      for (const auto& x : exceptions) {
        if (x.gives(source[p]) != back[p]) continue;
        named = true;
        ++excused[std::string(route.name) + ": " + x.why];
        alike += drawn(back[p]) == drawn(source[p]);
      }
      if (!named)
        ADD_FAILURE() << route.name << ": line " << p << "\n  went out as " << ShownBytes(source[p])
                      << "\n  came back as " << ShownBytes(back[p]);
    }
  }
  for (const auto& [what, n] : excused) std::printf("[ exception ] %d lines: %s\n", n, what.c_str());
  std::printf("[ INV       ] %zu lines on %zu ways: %d checked, %d come back otherwise (named), %d of them drawn alike\n",
              source.size(), routes.size(), checked, static_cast<int>(std::accumulate(
                  excused.begin(), excused.end(), 0, [](int n, const auto& e) { return n + e.second; })),
              alike);
}

// 7-bit ISCII in the editor reads back what it wrote: the Hindi dictionary
// (Debian's hunspell-hi) as one document of a word a paragraph, and each word
// alone in a document of its own (a fixed-seed sample of 400, each
// with no room but its own), out through the SevenBitISCII property and in
// again.
TEST_F(RoundTrip, SevenBitGivesTheDictionaryBack) {
  std::vector<std::u16string> words;
  for (const std::string& word : testsupport::HindiDictionaryWords()) words.push_back(Utf16(word));
  if (words.empty()) GTEST_SKIP() << testsupport::kNoHindiDictionary;
  RecordingEditor& from = NewEditor();
  RecordingEditor& to = NewEditor();
  auto through = [&](const std::u16string& text) {
    PutWide(from, &CHalvILEditBase::put_Unicode, text);
    const std::string source = Get(from, &CHalvILEditBase::get_Text);
    const std::u16string seven = GetWide(from, &CHalvILEditBase::get_SevenBitISCII);
    to.ClearText();
    PutWide(to, &CHalvILEditBase::put_SevenBitISCII, seven);
    return std::make_pair(ReadDocument(source), ReadDocument(Get(to, &CHalvILEditBase::get_Text)));
  };
  std::u16string all;
  for (const std::u16string& w : words) all += (all.empty() ? u"" : u"\r\n") + w;
  const auto [source, back] = through(all);
  ASSERT_EQ(source.size(), words.size());
  int wrong = 0;
  for (size_t i = 0; i < source.size(); ++i)
    if ((i >= back.size() || back[i] != source[i]) && ++wrong <= 10)
      ADD_FAILURE() << "whole: " << Utf8(words[i]) << " came back as " << (i < back.size() ? ShownBytes(back[i]) : "");
  std::mt19937 random(96);
  int alone = 0;
  for (int k = 0; k < 400; ++k, ++alone) {
    const std::u16string& w = words[random() % words.size()];
    const auto [one, oneBack] = through(w);
    if (oneBack != one && ++wrong <= 20) ADD_FAILURE() << "alone: " << Utf8(w);
  }
  std::printf("[ 7-bit     ] %zu words in one document, %d alone: %d wrong\n", words.size(), alone, wrong);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace sorventtest
