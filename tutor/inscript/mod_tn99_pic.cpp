#include "mod_tn99_pic.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "display_font.h"
#include "display_units.h"
#include "frm_key_prac.h"
#include "guide_core.h"
#include "inscript_tables.h"
#include "keyboard_select.h"
#include "keyprac_texts.h"
#include "text_keys.h"
#include "program_state.h"

namespace vorpel {

namespace {

constexpr guide::PictureSet kPictures{"Ta", "t"};
constexpr forms::OLE_COLOR kTypedColour = forms::Rgb(255, 231, 179);

ProgramState::HintFlags& Flags() { return App().SequenceHintFlags; }

std::string Picture(const std::string& cell, char state) { return guide::KeyPicture(kPictures, cell, state); }
// The backslash key's bitmap series, named with the digits 0114 (the
// pictures "t0114a.gif" and "t0114c.gif" are Backspace's).
std::string Bitmap(char state) { return guide::KeyPicture(kPictures, "0114", state, ".bmp"); }

void Show(FrmKeyPrac& s, const std::string& cell, const std::string& path) {
  guide::Load(s, s.keyboard.Images(cell), path);
}

// The cell of a character code: its row's, or Backspace's and Enter's.
std::string CellOf(int16_t keyAscii) {
  if (keyAscii == 8) return "0114";
  if (keyAscii == 13) return "0313";
  const inscript::LayoutKey* row = inscript::KeyOfCharacter(keyAscii);
  return row ? row->cell : "";
}

bool IsSet(int16_t flag) { return flag == kTrue; }

// ---- Resting pictures ----

// The keys that go back to their dim picture while the exercise code is one
// of the first N of the restore order.
int DimDepth(const std::string& cell) {
  static const std::map<std::string, int> depths = {
      {"0306", 3},  {"0307", 3},  {"0205", 5},  {"0208", 5},  {"0403", 7},  {"0410", 7},  {"0204", 9},
      {"0209", 9},  {"0404", 11}, {"0409", 11}, {"0405", 13}, {"0408", 13}, {"0206", 15}, {"0207", 15},
      {"0406", 17}, {"0407", 17}, {"0203", 19}, {"0210", 19}, {"0202", 21}, {"0211", 21}, {"0402", 21},
      {"0212", 23}, {"0213", 23}, {"0312", 23}, {"0411", 23}};
  if (cell >= "0102" && cell <= "0111") return 25;
  auto it = depths.find(cell);
  return it == depths.end() ? 0 : it->second;
}

bool InRestoreOrder(const std::string& code, int depth) {
  static const char* const kOrder[] = {"0101",  "0101a", "0101b", "0103",  "0103a", "0201",  "0201a",
                                       "0301",  "0301a", "0401",  "0401a", "0501",  "0501a", "0601",
                                       "0601a", "0603",  "0603a", "0701",  "0701a", "0801",  "0801a",
                                       "0901",  "0901a", "1001",  "1001a"};
  for (int i = 0; i < depth && i < 25; ++i)
    if (code == kOrder[i]) return true;
  return false;
}

const std::set<std::string>& AlwaysNormal() {
  static const std::set<std::string> cells = {"0302", "0303", "0304", "0305", "0308", "0309",
                                              "0310", "0311", "0313", "0401", "0503"};
  return cells;
}

int16_t ExpectedKey(FrmKeyPrac& s);
struct Cut;
Cut CutAt(const std::string& text, int start);

// ---- The key-panel mode ----

// Whether a cap with the caption is asked for: the hint shows a key for it
// and the key takes it.
bool IsPanelCaption(const std::string& caption) {
  bool hinted = false, taken = false;
  for (const inscript::LayoutKey& k : inscript::KeyTable())
    for (bool shifted : {false, true})
      for (const inscript::Caption& c : shifted ? k.shiftedCaptions : k.unshiftedCaptions) {
        if (caption != c.text) continue;
        hinted |= c.hint;
        taken |= c.panel && (shifted ? k.shifted : k.unshifted) != 0;
      }
  return hinted && taken;
}

const char kLeftMiddle[] = "l03", kRightMiddle[] = "r03", kRightLittle[] = "r01";

class InscriptGuide : public guide::PanelGuide {
 public:
  void SetupLessonKeyboard(FrmKeyPrac& s) override { modTn99Pic::SetupLessonKeyboard(s); }
  void SequenceKeyPress(FrmKeyPrac& s, int16_t& keyAscii) override { modTn99Pic::SequenceKeyPress(s, keyAscii); }
  void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) override { modTn99Pic::RestoreKeyPicture(s, keyAscii); }
  bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) override { return modTn99Pic::ShowTypedKey(s, keyAscii); }
  // A cap shows only what a key takes: a cap whose caption no key of the
  // keyboard carries is hidden (the hint passes over it), and shown again
  // once its caption is one a key takes, so a drill asks for every cap it
  // shows.
  void ShowPanelHint(FrmKeyPrac& s) override {
    for (int i = 0; i <= 3; ++i) {
      const bool asked = IsPanelCaption(s.cmdButton(i).Caption());
      if (!asked && s.cmdButton(i).Visible()) {
        s.cmdButton(i).Visible(false);
        hidden_.insert(i);
      } else if (asked && hidden_.erase(i)) {
        s.cmdButton(i).Visible(true);
      }
    }
    PanelGuide::ShowPanelHint(s);
  }

 protected:
  guide::PictureSet Pictures() const override { return kPictures; }
  bool IsSequenceKey(const std::string& unit, int16_t keyAscii) const override {
    return modTn99Pic::IsSequenceKey(unit, keyAscii);
  }
  bool IsClosingCaption(const std::string& caption) const override { return caption == keyprac_texts::kSpaceCaption; }

 public:
  // A unit of the course's texts takes the key it waits for.
  bool TakesKey(FrmKeyPrac& s, int16_t keyAscii) override {
    if (App().KeyPanelMode == 0)
      if (const int16_t want = ExpectedKey(s)) return keyAscii == want;
    return PanelGuide::TakesKey(s, keyAscii);
  }
  int16_t SequenceUnitAt(const std::string& text, int start) override;
  int TextKeyCount(const std::string& text) override;
  // A word with a unit that has no keys of its own (the engine could not
  // read the word, or its keys do not draw it) and that no row of the
  // sequence table types.
  std::vector<std::pair<int, int>> UntypeableWords(const std::string& text) override;
  const char* TextFace() override { return DisplayFontFor(HindiText::kInterface); }

 private:
  std::set<int> hidden_;  // the caps hidden for their captions

 protected:

  std::optional<guide::PanelKey> FindPanelKey(FrmKeyPrac& s, int16_t keyAscii, const std::string& caption) override {
    for (const inscript::LayoutKey& k : inscript::KeyTable())
      for (bool shifted : {false, true}) {
        if ((shifted ? k.shifted : k.unshifted) != keyAscii) continue;
        for (const inscript::Caption& c : shifted ? k.shiftedCaptions : k.unshiftedCaptions) {
          if (!c.panel || caption != c.text) continue;
          const std::string cell = k.cell;
          guide::PanelKey key{s.keyboard.Images(cell), Picture(cell, 'd'), Picture(cell, 'b'),
                              IsClosingCaption(caption)};
          // The vertical bar shows on the backslash key's bitmaps.
          if (keyAscii == 124) {
            key.pressed = Bitmap('d');
            key.normal = Bitmap('b');
          }
          return key;
        }
      }
    return std::nullopt;
  }

  std::optional<guide::PanelHint> FindHint(FrmKeyPrac& s, const std::string& caption) override {
    for (const inscript::LayoutKey& k : inscript::KeyTable())
      for (bool shifted : {false, true})
        for (const inscript::Caption& c : shifted ? k.shiftedCaptions : k.unshiftedCaptions) {
          if (!c.hint || caption != c.text) continue;
          guide::PanelHint hint{"", s.keyboard.Images(k.cell), Picture(k.cell, 'e'), shifted ? k.shift : '\0',
                                k.finger};
          // Three shifted captions are typed with another finger than their key's.
          if (caption == "\x88\xE1" "f") hint.finger = kLeftMiddle;
          if (caption == "ot") hint.finger = kRightLittle;
          if (caption == "At\xE9") {
            hint.finger = kRightMiddle;
            hint.picture = Bitmap('e');
          }
          hint.label = std::string(shifted ? keyprac_texts::kShiftPrefix : "") + guide::FingerOf(hint.finger)->hindi;
          return hint;
        }
    return std::nullopt;
  }

  void RunDrillStep(FrmKeyPrac& s) override {
    if (IsSet(App().SplCharRun))
      modTn99Pic::RunSpecialDrill(s);
    else
      modTn99Pic::RunLessonDrill(s);
  }
  // A drill whose bar shows "100 %" before its last space ends there.
  void AfterNextPanel(FrmKeyPrac& s) override {
    if (s.LblPcnt.Caption() != "100 %") return;
    App().DrillStep = 21;
    RunDrillStep(s);
  }
};

InscriptGuide& TheGuide() {
  static InscriptGuide guide;
  return guide;
}

// The key that flashes for a right key of the sequence mode.
void FlashKey(FrmKeyPrac& s, int16_t keyAscii) {
  const std::string cell = CellOf(keyAscii);
  if (cell.empty()) return;
  if (keyAscii == 124)
    guide::Flash(s, s.keyboard.Images(cell), Bitmap('d'), Bitmap('b'));
  else
    guide::Flash(s, s.keyboard.Images(cell), Picture(cell, 'd'), Picture(cell, 'b'));
}

const inscript::SequenceHint* HintOf(const std::string& unit) {
  for (const inscript::SequenceHint& h : inscript::SequenceHintTable())
    if (unit == h.unit) return &h;
  return nullptr;
}

bool Listed(const inscript::SequenceHint& h, int16_t keyAscii) {
  return std::find(h.listed.begin(), h.listed.end(), keyAscii) != h.listed.end();
}

// ---- The units of the sequence texts ----

// The keys that type several codes at once, and where the course types a
// word with them: the conjuncts' own keys from the drill that brings them on,
// the reph's and the rakar's only in their own drill (elsewhere the learner
// types the two keys each stands for).
std::set<char> TaughtJoinedKeys(const std::string& code) {
  std::set<char> keys;
  if (code >= "1201") keys.insert({'%', '^', '&', '*'});
  if (code == "1203" || code == "1203a") keys.insert({'#', '$'});
  return keys;
}

// The text the sequence mode types, cut into its units when it is loaded
// (or changed), with the number of keys that type it.
struct LoadedCut {
  std::string text, code;
  inscript::TextCut cut;
  int keys = 0;
};
LoadedCut& LastCut() {
  static LoadedCut loaded;
  return loaded;
}
LoadedCut& CutOf(const std::string& text) {
  LoadedCut& loaded = LastCut();
  const std::string& code = App().InscriptCode;
  if (loaded.text != text || loaded.code != code || loaded.cut.units.empty()) {
    // The cut before goes first: two cuts of a long text are never held at once.
    loaded = {};
    loaded.cut = inscript::CutText(text, TaughtJoinedKeys(code));
    loaded.text = text;
    loaded.code = code;
    for (const inscript::TextUnit& u : loaded.cut.units) loaded.keys += u.keyCount == 0 ? 1 : u.keyCount;
  }
  return loaded;
}

// The unit of the text at start: its length and, where the text's keys are
// known, the keys that type it. Elsewhere the display unit, typed as the
// sequence table says.
struct Cut {
  int16_t length = 0;
  std::string keys;
};
Cut CutAt(const std::string& text, int start) {
  if (start < 0 || start >= static_cast<int>(text.size())) return {};
  const inscript::TextCut& cut = CutOf(text).cut;
  const std::vector<inscript::TextUnit>& units = cut.units;
  auto it = std::lower_bound(units.begin(), units.end(), start,
                             [](const inscript::TextUnit& u, int at) { return u.start < at; });
  if (it != units.end() && it->start == start) return {it->length, std::string(cut.KeysOf(*it))};
  const int16_t n = GlyphUnitLength(text, start + 1);
  return {n > 0 ? n : int16_t{1}, ""};
}

// How far the typed text is drawn in the box's background colour.
int& ColouredUpTo() {
  static int upTo = 0;
  return upTo;
}

// Where the syllable of the unit at "at" begins: before the letters whose
// signs it and the units before it are (the text's length at its end).
int SyllableStart(const std::string& text, int at) {
  const int size = static_cast<int>(text.size());
  if (at >= size) return size;
  const std::vector<inscript::TextUnit>& units = CutOf(text).cut.units;
  auto it = std::lower_bound(units.begin(), units.end(), at,
                             [](const inscript::TextUnit& u, int a) { return u.start < a; });
  while (it != units.end() && it != units.begin() && it->start == at && it->sign) at = (--it)->start;
  return at;
}

// Where the learner is within the selected unit of several keys.
struct UnitProgress {
  int start = -1;
  std::string unit;
  size_t keysTyped = 0;
};
UnitProgress& Progress() {
  static UnitProgress progress;
  return progress;
}

// The key the selected unit waits for; 0 where the unit has no keys of its
// own (the sequence table judges it).
int16_t ExpectedKey(FrmKeyPrac& s) {
  const std::string& text = s.txtTyping.Text();
  const int start = s.txtTyping.SelStart(), length = s.txtTyping.SelLength();
  const Cut cut = CutAt(text, start);
  if (cut.keys.empty() || cut.length != length) return 0;
  UnitProgress& p = Progress();
  const std::string unit = text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
  if (p.start != start || p.unit != unit || p.keysTyped >= cut.keys.size()) p = {start, unit, 0};
  return static_cast<unsigned char>(cut.keys[p.keysTyped]);
}

// The hint of a key a unit waits for: the row of a unit the key types (one
// that lists the key first), with the Shift key the key is typed with (some
// rows light none for a shifted key, or one for a digit).
std::optional<inscript::SequenceHint> HintOfKey(int16_t keyAscii) {
  const inscript::SequenceHint* row = nullptr;
  for (const inscript::SequenceKey& k : inscript::SequenceKeyTable())
    if (k.keyAscii == keyAscii)
      for (const char* u : k.units)
        if (const inscript::SequenceHint* h = HintOf(u); h && (!row || (Listed(*h, keyAscii) && !Listed(*row, keyAscii))))
          row = h;
  const inscript::LayoutKey* key = inscript::KeyOfCharacter(keyAscii);
  if (!row && !key) return std::nullopt;
  inscript::SequenceHint hint = row ? *row : inscript::SequenceHint{"", {}, key->cell, "", 0, false, key->finger};
  if (!Listed(hint, keyAscii)) hint.listed.push_back(keyAscii);
  if (key) {
    const bool shifted = key->shifted == keyAscii && key->unshifted != keyAscii;
    hint.shift = shifted ? key->shift : '\0';
    if (!shifted) hint.star = false;
  }
  return hint;
}

}  // namespace

namespace modTn99Pic {

void SetupLessonKeyboard(FrmKeyPrac& s) {
  const ProgramState& app = App();
  std::map<std::string, std::string> pictures;  // by cell
  for (const std::string& cell : ScreenKeyboard::Codes())
    pictures[cell] = Picture(cell, AlwaysNormal().count(cell) ? 'b' : 'a');
  pictures["0214"] = Bitmap('a');
  if (IsSet(app.MainLessonRun)) {
    const auto& rows = inscript::LessonKeyboardTable();
    for (size_t r = 0; r < rows.size(); ++r) {
      if (std::none_of(rows[r].codes.begin(), rows[r].codes.end(),
                       [&](const char* c) { return app.InscriptCode == c; }))
        continue;
      for (size_t i = 0; i <= r; ++i)
        for (const char* cell : rows[i].cells) pictures[cell] = Picture(cell, 'b');
      // The = key is dim again in the row of 1101 to 1103a; the backslash
      // key is normal from that row on, on its bitmaps.
      if (r == 13) pictures["0113"] = Picture("0113", 'a');
      pictures["0214"] = Bitmap(r >= 13 ? 'b' : 'a');
      if (app.InscriptCode == "0801") pictures["0305"] = Picture("0305", 'd');
      break;
    }
  } else if (IsSet(app.SplCharRun)) {
    static const std::set<std::string> dim = {"0101", "0114", "0201", "0301", "0501", "0502"};
    for (auto& [cell, picture] : pictures) picture = Picture(cell, dim.count(cell) ? 'a' : 'b');
    pictures["0214"] = Picture("0214", 'b');
  }
  for (const std::string& cell : ScreenKeyboard::Codes()) Show(s, cell, pictures[cell]);
}

void RestoreKeyPicture(FrmKeyPrac& s, int16_t keyAscii) {
  const ProgramState& app = App();
  const std::string cell = CellOf(keyAscii);
  if (!cell.empty()) {
    if (AlwaysNormal().count(cell)) {
      Show(s, cell, Picture(cell, 'b'));
    } else if (cell == "0101" || cell == "0114") {
      Show(s, cell, Picture(cell, 'a'));
    } else if (int depth = DimDepth(cell)) {
      Show(s, cell, Picture(cell, 'b'));
      if (InRestoreOrder(app.InscriptCode, depth)) Show(s, cell, Picture(cell, 'a'));
    } else {
      // Hyphen, = and the backslash key: by the course that runs.
      char state = IsSet(app.MainLessonRun) ? 'a' : IsSet(app.SplCharRun) ? 'b' : 0;
      if (state) Show(s, cell, cell == "0214" ? Bitmap(state) : Picture(cell, state));
    }
  }
  if (!Flags().ShiftHinted) {
    guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'b'));
    guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'b'));
  }
}

bool ShowTypedKey(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  if (keyAscii == 0) return false;
  ProgramState::HintFlags& flags = Flags();
  const inscript::LayoutKey* row = inscript::KeyOfCharacter(keyAscii);
  const std::string cell = CellOf(keyAscii);
  bool shown = true;
  if (keyAscii >= 'a' && keyAscii <= 'z') {
    RestoreKeyPicture(s, app.LastKey);
    Show(s, cell, Picture(cell, 'c'));
  } else if ((row && row->unshifted == keyAscii) || keyAscii == 8 || keyAscii == 13) {
    if (!flags.LastKeyIsHintKey) RestoreKeyPicture(s, app.LastKey);
    Show(s, cell, cell == "0214" ? Bitmap('c') : Picture(cell, 'c'));
  } else if (row && row->shifted == keyAscii) {
    if (!flags.LastKeyIsHintKey) RestoreKeyPicture(s, app.LastKey);
    const char state = flags.TypedKeyIsHintKey ? 'e' : 'c';
    Show(s, cell, cell == "0214" ? Bitmap(state) : Picture(cell, state));
    if (row->shift == 'R' && !flags.RightShiftHinted) guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'c'));
    if (row->shift == 'L' && !flags.LeftShiftHinted) guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'c'));
  } else {
    shown = false;
  }
  if (shown) guide::Click(keyAscii == 32 ? "Return.wav" : "Start.wav");
  flags.LeftShiftHinted = flags.RightShiftHinted = kFalse;
  return shown;
}

void ShowPanelHint(FrmKeyPrac& s) { TheGuide().ShowPanelHint(s); }

void PanelKeyPress(FrmKeyPrac& s, int16_t keyAscii) { TheGuide().PanelKeyPress(s, keyAscii); }

// The right keys of each unit of the sequence mode, read once from the
// tables: a unit of the right keys' table takes the keys of its rows only,
// any other unit the keys its hint lists.
const std::map<std::string, std::set<int16_t>>& RightKeys() {
  static const auto* keys = [] {
    auto* m = new std::map<std::string, std::set<int16_t>>;
    for (const inscript::SequenceKey& k : inscript::SequenceKeyTable())
      for (const char* u : k.units) (*m)[u].insert(k.keyAscii);
    // The first hint of a unit is its hint (HintOf).
    for (const inscript::SequenceHint& h : inscript::SequenceHintTable())
      m->try_emplace(h.unit, h.listed.begin(), h.listed.end());
    return m;
  }();
  return *keys;
}

bool IsSequenceKey(const std::string& unit, int16_t keyAscii) {
  if (unit.empty()) return false;
  const auto it = RightKeys().find(unit);
  return it != RightKeys().end() && it->second.count(keyAscii) > 0;
}

bool AnyKeyTypes(const std::string& unit) {
  if (unit.empty()) return false;
  const auto it = RightKeys().find(unit);
  if (it == RightKeys().end()) return false;
  const auto key = it->second.lower_bound(1);
  return key != it->second.end() && *key < 256;
}

void SequenceKeyPress(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  Flags().ShiftHinted = kFalse;
  app.SequenceUnit = s.txtTyping.SelText();
  guide::ResetPracticeHands(s);
  if (const int16_t want = ExpectedKey(s)) {
    if (keyAscii != want) return ShowSequenceHint(s, keyAscii);
    UnitProgress& p = Progress();
    if (++p.keysTyped < CutAt(s.txtTyping.Text(), s.txtTyping.SelStart()).keys.size()) {
      // More keys of the unit to come: the unit stays selected.
      guide::TextKeyTaken(s, s.txtTyping);
      RestoreKeyPicture(s, app.LastKey);
      FlashKey(s, keyAscii);
      return;
    }
    NextSequenceUnit(s);
    FlashKey(s, keyAscii);
    return;
  }
  if (IsSequenceKey(app.SequenceUnit, keyAscii)) {
    NextSequenceUnit(s);
    FlashKey(s, keyAscii);
  } else {
    ShowSequenceHint(s, keyAscii);
  }
}

void NextSequenceUnit(FrmKeyPrac& s) {
  ProgramState& app = App();
  forms::RichTextBox& box = s.txtTyping;
  const std::string& text = box.Text();
  const int typed = box.SelLength();
  const int at = box.SelStart() + typed;
  // What is typed goes into the box's background colour a syllable at a
  // time: a letter typed stays in sight while a sign of it is still to come
  // (the consonant of a syllable whose vowel sign is due).
  const int shown = SyllableStart(text, at);
  if (shown > ColouredUpTo()) {
    box.SelStart(ColouredUpTo());
    box.SelLength(shown - ColouredUpTo());
    box.SelColor(kTypedColour);
    ColouredUpTo() = shown;
  }
  box.SelStart(at);
  const bool textLeft = at < static_cast<int>(text.size());
  const int16_t n = textLeft ? CutAt(text, at).length : GlyphUnitLength(text, at + 1);
  Progress() = {};
  app.SequenceUnitLength = n;
  box.SelLength(n);
  app.SequencePos = static_cast<int16_t>(app.SequencePos + typed);
  guide::TextKeyTaken(s, box);
  RestoreKeyPicture(s, app.LastKey);
}

void ShowSequenceHint(FrmKeyPrac& s, int16_t keyAscii) {
  ProgramState& app = App();
  ProgramState::HintFlags& flags = Flags();
  flags.ShiftHinted = flags.TypedKeyIsHintKey = flags.LastKeyIsHintKey = kFalse;
  const std::string unit = s.txtTyping.SelText();
  const int16_t want = ExpectedKey(s);
  const std::optional<inscript::SequenceHint> keyHint = want ? HintOfKey(want) : std::nullopt;
  if (const inscript::SequenceHint* h = want ? (keyHint ? &*keyHint : nullptr) : unit.empty() ? nullptr : HintOf(unit)) {
    if (h->shift) {
      flags.ShiftHinted = kTrue;
      (h->shift == 'L' ? flags.LeftShiftHinted : flags.RightShiftHinted) = kTrue;
    }
    if (Listed(*h, keyAscii)) flags.TypedKeyIsHintKey = kTrue;
    if (Listed(*h, app.LastKey)) {
      flags.LastKeyIsHintKey = kTrue;
      guide::Load(s, s.keyboard.imgRShift, Picture("0401", 'b'));
      guide::Load(s, s.keyboard.imgLShift, Picture("0401", 'b'));
    }
    if (h->star) guide::Load(s, h->shift == 'L' ? s.keyboard.imgRShift : s.keyboard.imgLShift, Picture("0401", 'b'));
    Show(s, h->cell, *h->picture ? App().AppFolder + "/Gra/Ta/" + h->picture : Picture(h->cell, 'e'));
    if (h->shift)
      guide::Load(s, h->shift == 'L' ? s.keyboard.imgLShift : s.keyboard.imgRShift, Picture("0401", 'e'));
    guide::LightFinger(s, h->finger);
    // The vertical bar and the underscore, typed on their own unit, are not
    // shown as typed.
    if ((unit == "|" || unit == "_") && s.txtTyping.SelText() == unit && Listed(*h, keyAscii)) return;
  }
  if (ShowTypedKey(s, keyAscii)) app.LastKey = keyAscii;
}

void RunLessonDrill(FrmKeyPrac& s) { guide::RunDrill(s, inscript::LessonDrills()); }

void RunSpecialDrill(FrmKeyPrac& s) { guide::RunDrill(s, inscript::SpecialDrills()); }

void ForgetTextCut() { LastCut() = LoadedCut(); }

}  // namespace modTn99Pic

int16_t InscriptGuide::SequenceUnitAt(const std::string& text, int start) {
  Progress() = {};
  // A text (re)loaded: nothing of it typed yet.
  if (start == 0) ColouredUpTo() = 0;
  return CutAt(text, start).length;
}

int InscriptGuide::TextKeyCount(const std::string& text) { return text.empty() ? 0 : CutOf(text).keys; }

std::vector<std::pair<int, int>> InscriptGuide::UntypeableWords(const std::string& text) {
  std::vector<std::pair<int, int>> words;
  if (text.empty()) return words;
  int start = -1, end = 0;
  bool typed = true;
  auto close = [&] {
    if (start >= 0 && !typed) words.emplace_back(start, end);
    start = -1;
    typed = true;
  };
  for (const inscript::TextUnit& u : CutOf(text).cut.units) {
    if (text[static_cast<size_t>(u.start)] == ' ') {
      close();
      continue;
    }
    if (start < 0) start = u.start;
    end = u.start + u.length;
    // Once a unit of the word has no key, the word is no key's whatever follows.
    if (u.keyCount == 0 && typed)
      typed = modTn99Pic::AnyKeyTypes(text.substr(static_cast<size_t>(u.start), static_cast<size_t>(u.length)));
  }
  close();
  // The words are judged through the language's files: with one of them told
  // as damaged (as cutting the text may tell it), the words it fails are that
  // file's fault, not the text's, and the one notice is the damaged file's.
  if (!words.empty() && LanguageFileTold()) words.clear();
  return words;
}

PracticeGuide& InscriptPracticeGuide() { return TheGuide(); }

}  // namespace vorpel
