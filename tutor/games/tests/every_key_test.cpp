// Every entry of every game pool, typed on its keys as a learner types it, is
// a hit: Invader and Keyrobics on the Inscript, typewriter and English
// layouts, shifted keys included. The keys are read from the courses' own
// key tables (what each key types), never from the games.
#include <gtest/gtest.h>

#include <set>

#include "bytes.h"
#include "frm_keyrobics.h"
#include "game_pools.h"
#include "games_fixture.h"
#include "inscript_tables.h"
#include "lsan_suppressions.h"
#include "typewriter_tables.h"

namespace vorpel {
namespace {

// The letters of HINtarv0 text: without the dotted circle a sign is shown on
// and without the codes that only carry width.
std::string Letters(const std::string& text) {
  std::string out;
  for (char c : text) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b != 0x88 && !(b >= 0xF0 && b <= 0xFE)) out += c;
  }
  return out;
}

// The Inscript keys of a text: each unit of the sequence key table is what
// its key types; the I sign, drawn before its letter, is typed after it.
std::string InscriptKeys(const std::string& text) {
  std::string letters = Letters(text), keys;
  std::string iSign;
  for (size_t p = 0; p < letters.size();) {
    if (letters[p] == 'u') {  // the I sign: after the letter that follows it
      iSign = "f";
      ++p;
      continue;
    }
    size_t best = 0;
    char key = 0;
    for (const inscript::SequenceKey& k : inscript::SequenceKeyTable())
      for (const char* unit : k.units) {
        const std::string u = Letters(unit);
        if (u.size() > best && letters.compare(p, u.size(), u) == 0) {
          best = u.size();
          key = static_cast<char>(k.keyAscii);
        }
      }
    if (!best) return "";
    keys += key;
    keys += iSign;
    iSign.clear();
    p += best;
  }
  return keys + iSign;
}

std::string TypewriterKeys(const std::string& text) {
  std::string keys;
  for (char c : text) {
    char key = 0;
    for (const typewriter::SequenceKey& k : typewriter::SequenceKeyTable())
      if (std::string(k.unit) == std::string(1, c)) key = static_cast<char>(k.keyAscii);
    if (!key) return "";
    keys += key;
  }
  return keys;
}

std::string KeysOf(int16_t layout, const std::string& text) {
  return layout == kLayoutInscript ? InscriptKeys(text) : layout == kLayoutTypewriter ? TypewriterKeys(text) : text;
}

using testsupport::Hex;  // a text's bytes, for the messages

const char* const kCodes[] = {"0104", "0204", "0205", "0303", "0305", "0402", "0404", "0405", "0503", "0504",
                              "0505", "0602", "0603", "0605", "0703", "0704", "0705", "0802", "0803", "0805",
                              "0902", "0905", "1002", "1003", "1104", "1105", "1201", "1304", "1401", ""};

class EveryKey : public Playing {
 protected:
  void SetCode(int16_t layout, const std::string& code) {
    App().LayoutKind = layout;
    App().InscriptGameCode = App().EnglishGameCode = App().TypewriterGameCode = code;
  }
};

TEST_F(EveryKey, EveryInvaderTextIsHitOnItsKeys) {
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter, kLayoutEnglish})
    for (int16_t path : {kFalse, kTrue}) {
    // Whichever path the lesson menu last chose for the typing screen.
    App().SecondCheckPath = path;
    FrmGame& game = TheGame();
    game.LastColumn = 3;
    std::set<std::string> done;
    std::vector<std::string> missed;
    int32_t hits = 0;
    for (bool spl : {false, true})
      for (const char* code : kCodes) {
        const std::vector<std::string>& pool = InvaderPool(layout, code, spl, false);
        for (size_t i = 0; i < pool.size(); ++i) {
          // The special characters' texts are the characters their keys
          // print on the US keyboard.
          const std::string keys = spl && layout == kLayoutInscript ? pool[i] : KeysOf(layout, pool[i]);
          if (!done.insert(pool[i]).second) continue;
          ASSERT_FALSE(keys.empty()) << layout << " " << code << " " << Hex(pool[i]);
          script_.Do([&, code, spl, i, n = pool.size()] {
            SetCode(layout, code);
            App().SplCharRun = spl ? kTrue : kFalse;
            Draws({Pick(hits % 3, 4), Pick(static_cast<int>(i), static_cast<int>(n))});
          });
          script_.Wait(700).Type(keys).Do([&, text = pool[i], keys] {
            if (game.GameScore == 10 * (hits + 1))
              ++hits;
            else
              missed.push_back(Hex(text) + " (" + keys + ")");
          });
        }
      }
    script_.Do([&] { game.cmdExit_Click(); });
    game.Show(forms::vbModal);
    EXPECT_EQ(missed, std::vector<std::string>()) << "layout " << layout << " second path " << path;
    EXPECT_EQ(static_cast<size_t>(hits), done.size()) << "layout " << layout << " second path " << path;
  }
}

TEST_F(EveryKey, EveryKeyrobicsKeyIsHitOnItsKey) {
  for (int16_t layout : {kLayoutInscript, kLayoutTypewriter, kLayoutEnglish})
    for (int16_t path : {kFalse, kTrue}) {
    // Whichever path the lesson menu last chose for the typing screen.
    App().SecondCheckPath = path;
    FrmKeyrobics& game = TheKeyrobics();
    std::set<std::string> done;
    std::vector<std::string> missed;
    int32_t hits = 0;
    SetCode(layout, "");
    for (const char* code : kCodes) {
      const std::vector<std::string>& pool = KeyrobicsPool(layout, code);
      for (size_t i = 0; i < pool.size(); ++i) {
        if (!done.insert(pool[i]).second) continue;
        const std::string keys = KeysOf(layout, pool[i]);
        ASSERT_FALSE(keys.empty()) << layout << " " << code << " " << Hex(pool[i]);
        // The key on show is drawn at the previous key: the pool entry, then
        // a free cell.
        script_.Do([&, code, i, n = pool.size()] {
          SetCode(layout, code);
          Draws({Pick(static_cast<int>(i), static_cast<int>(n)), Pick(0, kGridRows), Pick(0, kGridColumns)});
          game.NextKeyrobicsKey();
        });
        script_.Type(keys).Do([&, text = pool[i], keys] {
          if (game.GameScore == hits + 1)
            ++hits;
          else
            missed.push_back(Hex(text) + " (" + keys + ") typed " + Hex(game.TypedText));
        });
      }
    }
    script_.Do([&] { game.ExitButton_Click(); });
    App().GameMenuRun = kTrue;
    game.Show(forms::vbModal);
    EXPECT_EQ(missed, std::vector<std::string>()) << "layout " << layout << " second path " << path;
    EXPECT_EQ(static_cast<size_t>(hits), done.size()) << "layout " << layout << " second path " << path;
  }
}

}  // namespace
}  // namespace vorpel
