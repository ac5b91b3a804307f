// Random ACII documents go out through the writer and come back through the
// reader unchanged; mutated documents never take the reader out of bounds.
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <random>

#include "acii_fixture.h"

namespace {

using filtertest::AciiFilter;

struct DocRun {
  int language;  // 0 English, 1 Hindi
  bool bold, italic, underline;
  std::string text;
};
using Document = std::vector<std::vector<DocRun>>;

// A stretch of text with its attributes, as the document holds it.
struct Segment {
  int language;
  bool bold, italic, underline;
  std::string text;
  bool operator==(const Segment&) const = default;
};
using Paragraphs = std::vector<std::vector<Segment>>;

void Append(std::vector<Segment>& para, const Segment& s) {
  if (s.text.empty()) return;
  if (!para.empty()) {
    Segment& last = para.back();
    if (last.language == s.language && last.bold == s.bold && last.italic == s.italic &&
        last.underline == s.underline) {
      last.text += s.text;
      return;
    }
  }
  para.push_back(s);
}

// A sink that also takes the style switches as attribute changes, so that the
// text before a switch reaches it before the switch does.
struct StyledSink : filtertest::RecordingSink {
  bool styleChanged = false;
  bool bold = false, italic = false, underline = false;
  Paragraphs paragraphs{{}};
  int InsertChars(const char* data, int len) override {
    Append(paragraphs.back(), {applied, bold, italic, underline, std::string(data, static_cast<size_t>(len))});
    return len;
  }
  int InsertNewPara() override {
    paragraphs.emplace_back();
    return 1;
  }
  int ResetAttributes() override {
    bold = italic = underline = false;
    pendingToggles.clear();
    return 0;
  }
  int ChangeAttrBold() override { return Toggle(bold); }
  int ChangeAttrItalic() override { return Toggle(italic); }
  int ChangeAttrUnderline() override { return Toggle(underline); }
  int Toggle(bool& flag) {
    styleChanged = true;
    pendingToggles.push_back(&flag);
    return 0;
  }
  BOOL AttributesChanged() override { return styleChanged || RecordingSink::AttributesChanged(); }
  void ApplyAttributes() override {
    RecordingSink::ApplyAttributes();
    for (bool* f : pendingToggles) *f = !*f;
    pendingToggles.clear();
    styleChanged = false;
  }
  std::vector<bool*> pendingToggles;
};

std::string RandomText(std::mt19937& rng, int language) {
  std::uniform_int_distribution<int> length(1, 12), english(0x21, 0xFF), hindi(0xA1, 0xFA), coin(0, 5);
  int n = length(rng);
  std::string s;
  for (int i = 0; i < n; ++i) {
    // Blanks anywhere but at a run's end (a run of English may begin with
    // one, and reads back as English all the same).
    if (i < n - 1 && coin(rng) == 0) {
      s += ' ';
      continue;
    }
    // English is any byte of code page 1252 from 0x21 on, the first one
    // included (digits, marks, letters above 0xA0); 0xEF is the escape, which
    // no text holds, and 0x7F a control character, which no document holds.
    int c;
    do c = language ? hindi(rng) : english(rng);
    while (c == 0xEF || c == 0x7F);
    s += static_cast<char>(c);
  }
  return s;
}

Document RandomDocument(std::mt19937& rng) {
  std::uniform_int_distribution<int> paras(1, 5), runs(0, 5), coin(0, 1), rare(0, 4);
  Document doc(static_cast<size_t>(paras(rng)));
  for (auto& p : doc) {
    int n = runs(rng);
    for (int i = 0; i < n; ++i) {
      DocRun r{coin(rng), rare(rng) == 0, rare(rng) == 0, rare(rng) == 0, {}};
      r.text = RandomText(rng, r.language);
      p.push_back(r);
    }
  }
  return doc;
}

Paragraphs Expected(const Document& doc) {
  Paragraphs out;
  for (const auto& p : doc) {
    out.emplace_back();
    for (const DocRun& r : p) Append(out.back(), {r.language, r.bold, r.italic, r.underline, r.text});
  }
  return out;
}

class AciiRoundTrip : public AciiFilter {
 protected:
  // Drives the writer as the editor does.
  std::string Write(const Document& doc) {
    return Export([&](IExport* e) {
      int last = -1;
      bool b = false, i = false, u = false;
      for (size_t p = 0; p < doc.size(); ++p) {
        if (p > 0) e->WriteNewPara();
        for (const DocRun& r : doc[p]) {
          if (r.language != last) {
            e->WriteFont(r.language ? "HINtarv0" : "Arial");
            e->WriteSize(r.language ? 18.0f : 10.0f);
            e->WriteLanguage(r.language ? "Hindi" : "English");
            e->WriteLanguageID(r.language);
            last = r.language;
          }
          if (r.bold != b) e->WriteBold(b = r.bold);
          if (r.italic != i) e->WriteItalic(i = r.italic);
          if (r.underline != u) e->WriteUnderline(u = r.underline);
          e->WriteText(r.text.data(), static_cast<int>(r.text.size()));
        }
      }
    });
  }

  Paragraphs Read(const std::string& bytes, unsigned long* count = nullptr) {
    StyledSink sink;
    IImportBase* in = lib_.CreateMemImport(bytes.data(), bytes.size());
    EXPECT_EQ(in->InitImport(&lsm_, 1, 1, &sink), 1);
    in->Go();
    unsigned long n = 0;
    in->UnInitImport(&n);
    lib_.DestroyImport(in);
    if (count) *count = n;
    for (auto& p : sink.paragraphs) std::erase_if(p, [](const Segment& s) { return s.text.empty(); });
    return sink.paragraphs;
  }
};

std::string Show(const Paragraphs& ps) {
  std::string out;
  for (const auto& p : ps) {
    out += "[";
    for (const Segment& s : p)
      out += "(" + std::to_string(s.language) + (s.bold ? "b" : "") + (s.italic ? "i" : "") +
             (s.underline ? "u" : "") + " " + filtertest::Escaped(s.text) + ")";
    out += "]";
  }
  return out;
}

TEST_F(AciiRoundTrip, RandomDocumentsComeBackUnchanged) {
  std::mt19937 rng(20240601);
  for (int n = 0; n < 300; ++n) {
    Document doc = RandomDocument(rng);
    std::string bytes = Write(doc);
    Paragraphs back = Read(bytes);
    ASSERT_EQ(Show(back), Show(Expected(doc))) << "document " << n << ": " << filtertest::Escaped(bytes);
    // And once more: what came back writes the same bytes.
    Document again;
    for (const auto& p : back) {
      again.emplace_back();
      for (const Segment& s : p) again.back().push_back({s.language, s.bold, s.italic, s.underline, s.text});
    }
    ASSERT_EQ(Show(Read(Write(again))), Show(back)) << "document " << n;
  }
}

// Mutations of real documents: flipped, inserted and removed bytes (escapes,
// line ends and controls among them) and truncation. The sanitizers watch the
// reads; the count the import reports must be what reached the sink.
TEST_F(AciiRoundTrip, MutatedDocumentsAreReadSafely) {
  std::mt19937 rng(77);
  const unsigned char special[] = {0xEF, 0x1F, 0x0D, 0x0A, 0x00, 0x40, 0x41, 0x42, 0x30, 0x1A, 0x20};
  std::vector<std::string> corpus;
  for (int i = 0; i < 20; ++i) corpus.push_back(Write(RandomDocument(rng)));
  const char* env = std::getenv("FILTER_FUZZ_SECONDS");
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(env ? std::atoi(env) : 0);
  int rounds = 0;
  for (; rounds < 3000 || std::chrono::steady_clock::now() < until; ++rounds) {
    std::string doc = corpus[static_cast<size_t>(rng()) % corpus.size()];
    int edits = 1 + static_cast<int>(rng() % 6);
    for (int e = 0; e < edits; ++e) {
      size_t at = doc.empty() ? 0 : rng() % doc.size();
      char c = rng() % 2 ? static_cast<char>(special[rng() % sizeof special]) : static_cast<char>(rng());
      switch (rng() % 4) {
        case 0: if (!doc.empty()) doc[at] = c; break;
        case 1: doc.insert(doc.begin() + static_cast<long>(at), c); break;
        case 2: if (!doc.empty()) doc.erase(at, 1); break;
        default: doc.resize(at); break;
      }
    }
    // Only the mutated bytes are readable: the reader must stop at the length.
    std::vector<char> exact(doc.begin(), doc.end());
    struct Counting : filtertest::RecordingSink {
      unsigned long total = 0;
      int InsertChars(const char*, int len) override { total += static_cast<unsigned long>(len); return len; }
      int InsertNewPara() override { ++total; return 1; }
    } sink;
    IImportBase* in = lib_.CreateMemImport(exact.data(), exact.size());
    ASSERT_EQ(in->InitImport(&lsm_, static_cast<int>(rng() % 3), static_cast<BOOL>(rng() % 2), &sink), 1);
    in->Go();
    unsigned long count = 0;
    in->UnInitImport(&count);
    lib_.DestroyImport(in);
    ASSERT_EQ(count, sink.total) << filtertest::Escaped(doc);
  }
  EXPECT_GE(rounds, 3000);
}

}  // namespace
