// The key composition of the games' boxes: typewriter keys and Tamil-font
// keys typed into a box as its key-press handler passes them on, the
// combining Backspace included.
#include <gtest/gtest.h>

#include "key_compose.h"
#include "platform/forms/forms.h"
#include "program_state.h"

namespace vorpel {
namespace {

namespace forms = platform::forms;

class ComposeForm : public forms::Form {
 public:
  ComposeForm() : Form("ComposeForm") {
    box.KeyPress = [this](int16_t& k) {
      if (tamil)
        k = ComposeTamFontKey(box, k);
      else
        TypeTypewriterKey(box, k);
    };
  }
  forms::TextBox box{this, "box"};
  bool tamil = false;
};

struct Case {
  const char* keys;
  const char* text;  // what the box holds afterwards
};

// Each case from a cleared state in an empty box.
std::vector<std::string> TypeAll(ComposeForm& form, const std::vector<Case>& cases) {
  forms::Script script;
  forms::App().SetInput(&script);
  std::vector<std::string> got;
  for (const Case& c : cases) {
    script.Do([&] {
      App().TypewriterComposeState = {};
      form.box.Text("");
    });
    script.Type(c.keys).Do([&] { got.push_back(form.box.Text()); });
  }
  script.Do([&] { form.Unload(); });
  form.Show(forms::vbModal);
  forms::App().Reset();
  App().TypewriterComposeState = {};
  return got;
}

TEST(Compose, TypewriterKeys) {
  const std::vector<Case> cases = {
      // Plain texts and the keys with rules of their own.
      {"abc", "\362\252\340"},
      {".", ","},
      {"QA", ""},
      {"+", "+"},
      {"\\|", "\324\325"},
      {"Z", "\373"},
      {"B", "\376"},
      // Dead keys: alone they type nothing; Space cancels one and types.
      {"p", ""},
      {"p ", " "},
      {";a", "\214"},
      {";x", "\345"},
      {":L", "\307"},
      {":x", "\345"},
      {"pf", "A"},
      {"Pf", "W"},
      {"[g", "\271"},
      {"{a", "\316"},
      {"{k", "\361"},
      // A second dead key replaces the first.
      {";pa", "J"},
      // A resolution that keeps its dead key: Z then misses its own rule.
      {";aZ", "\214\355\243"},
      // Sequences that take back the glyph before and combine.
      {"cp&", "S"},
      {"cP&", "o"},
      {"c;&", "w"},
      {"T&", "\376"},
      {"c&", "\373"},
      {"q}", "\310"},
      {"J}", "\311"},
      {"[\"}", "\306"},
      // After the combining Backspace the previous key is the Backspace.
      {"cp&&", "S"},
  };
  forms::App().Reset();
  ComposeForm form;
  std::vector<std::string> got = TypeAll(form, cases);
  ASSERT_EQ(got.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].text) << "keys " << cases[i].keys;
}

TEST(Compose, TamilFontKeys) {
  const std::vector<Case> cases = {
      {"a", "\334"},
      {"h", "\350"},
      // A vowel sign after an open consonant.
      {"hd", "\260"},
      {"ha", "\350"},
      {"hs", "A"},
      {"hf", "\202"},
      {"hg", "\252\350"},
      {"Qd", "\372\247"},
      // Doubling: the consonant with its vowel killer, then the consonant.
      {"hh", "\202\350"},
      {"hhh", "\202\350\350"},
      {"hhhh", "\202\350\202\350"},
      // The digit does not clear the repeat key: the doubling's Backspace
      // takes the digit instead of the consonant.
      {"h5h", "\350\202\350"},
      // A nasal and its consonant form a cluster.
      {"bh", "\203\350"},
      // The "^" prefix.
      {"^q", "\243"},
      {"^S", "\240"},
      {"^7", "\221"},
      {"7", "7"},
      {"^^", "^"},
  };
  forms::App().Reset();
  ComposeForm form;
  form.tamil = true;
  form.box.FontName("tamElango");
  std::vector<std::string> got = TypeAll(form, cases);
  ASSERT_EQ(got.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(got[i], cases[i].text) << "keys " << cases[i].keys;
}

TEST(Compose, TamilKeysPassOtherFontsUnchanged) {
  forms::App().Reset();
  ComposeForm form;
  form.tamil = true;
  form.box.FontName("HINtarv0");
  std::vector<std::string> got = TypeAll(form, {{"hd^q", "hd^q"}});
  EXPECT_EQ(got, std::vector<std::string>{"hd^q"});
}

}  // namespace
}  // namespace vorpel
