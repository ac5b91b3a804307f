// Every shipped lesson text that the typing screen runs, typed key by key
// with the keys that type it, through the screen's own key path.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "typing_fixture.h"

namespace vorpel {
namespace {

std::string ReadJoined(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::string lines;
  for (char ch : all.str())
    if (ch != '\r' && ch != '\n') lines += ch;
  return lines;
}

struct Lesson {
  std::string course, file, kind;
};

std::vector<Lesson> PlanTexts() {
  std::ifstream in(std::string(TUTOR_DATA) + "/lesson_plan.txt");
  std::vector<Lesson> out;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string tag, course, file, code, kind;
    if (!(words >> tag >> course >> file >> code >> kind) || tag != "text") continue;
    out.push_back({course, file, kind});
  }
  return out;
}

std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

class ShippedLessons : public TypingTest {};

TEST_F(ShippedLessons, Diagnose) {
  const char* path = getenv("DIAG_PATH");
  for (const Lesson& l : PlanTexts()) {
    if (l.kind == "practice" || l.course == "NumPad") continue;
    const char* only = getenv("DIAG_FILE");
    if (only && l.file != only) continue;
    int16_t layout = l.course.rfind("Inscript", 0) == 0 ? kLayoutInscript
                     : l.course.rfind("Typewriter", 0) == 0 ? kLayoutTypewriter : kLayoutEnglish;
    const std::string text = ReadJoined(std::string(TUTOR_DATA) + "/Txt/" + l.file);
    const std::string keys = layout == kLayoutEnglish ? text : ReadJoined(std::string(TUTOR_DATA) + "/Txt-keys/" + l.file);
    App().LayoutKind = layout;
    App().SecondCheckPath = path && *path == '1' ? kTrue : kFalse;
    int errors = 0;
    int lastErr = 0;
    forms::Script sc;
    forms::App().SetInput(&sc);
    auto& script = sc;
    int early = -1;
    int wordErr = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
      script.Type(std::string(1, keys[i])).Do([&, i] {
        if (early < 0 && typing.TxTemplate.SelStart() >= (int)text.size() && i + 1 < keys.size()) early = (int)i;
        if (TheMsgBox().Visible()) TheMsgBox().CmdRespond(0).Press();
        if (TheReport().Visible()) TheReport().cmdOk.Press();
        if (only && i >= (size_t)atoi(getenv("DIAG_FROM")) && i <= (size_t)atoi(getenv("DIAG_FROM")) + 8)
          printf("  key %zu '%c' sel %d unit %d err %d open %zu kc %d len %s typed: %s\n", i, keys[i], typing.TxTemplate.SelStart(), typing.UnitIndex, App().ErrorUnits, typing.OpenWrongUnits.size(), typing.UnitKeyCount, typing.UnitLength.c_str(), Hex(typing.TxEditor.Text().substr(std::max(0, typing.TxEditor.SelStart() - 10))).c_str());
        if (keys[i] == ' ' || i + 1 == keys.size()) {
          if (App().ErrorUnits > wordErr) {
            int t = typing.TxTemplate.SelStart();
            std::string tw = text.substr(0, std::max(0, t - 1));
            tw = tw.substr(tw.rfind(' ') == std::string::npos ? 0 : tw.rfind(' ') + 1);
            std::string ty = typing.TxEditor.Text().substr(0, std::max(0, typing.TxEditor.SelStart() - 1));
            size_t sp = ty.rfind(' ');
            ty = ty.substr(sp == std::string::npos ? 0 : sp + 1);
            size_t ks = keys.rfind(' ', i - 1);
            printf("WORD %s +%d keys '%s' tmpl: %s typed: %s\n", l.file.c_str(), App().ErrorUnits - wordErr, keys.substr(ks == std::string::npos ? 0 : ks + 1, i - (ks == std::string::npos ? 0 : ks + 1)).c_str(), Hex(tw).c_str(), Hex(ty).c_str());
          }
          wordErr = App().ErrorUnits;
        }
        if (App().ErrorUnits != lastErr) {
          lastErr = App().ErrorUnits;
          int t = typing.TxTemplate.SelStart();
          int from = std::max(0, t - 12);
          std::string typedText = typing.TxEditor.Text();
          int c = typing.TxEditor.SelStart();
          printf("%s key %zu '%s' tmpl: %s| typed: %s\n", l.file.c_str(), i, keys.substr(std::max<size_t>(0, i > 6 ? i - 6 : 0), std::min<size_t>(i, 6) + 1).c_str(),
                 Hex(text.substr(from, t - from)).c_str(), Hex(typedText.substr(std::max(0, c - 12), std::min(c, 12))).c_str());
        }
      });
    }
    int sel = -1;
    script.Do([&] {
      errors = App().ErrorUnits;
      sel = typing.TxTemplate.SelStart();
      const std::string& ed = typing.TxEditor.Text();
      if (ed != text) {
        size_t k = 0;
        while (k < ed.size() && k < text.size() && ed[k] == text[k]) ++k;
        printf("DIFF %s at %zu tmpl: %s typed: %s\n", l.file.c_str(), k, Hex(text.substr(k > 8 ? k - 8 : 0, 16)).c_str(), Hex(ed.substr(k > 8 ? k - 8 : 0, 16)).c_str());
      }
      if (typing.IsLoaded()) typing.Unload();
    });
    Open(text);
    printf("== %s %s errors %d units %d done %d early %d of %zu\n", l.course.c_str(), l.file.c_str(), errors, App().TypedUnits, sel >= (int)text.size(), early, keys.size());
  }
}

}  // namespace
}  // namespace vorpel
