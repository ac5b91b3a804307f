#include "invader_converter.h"

#include <algorithm>
#include <vector>

#include "dakrove_routines.h"
#include "frm_game.h"
#include "platform/keyboard.h"
#include "program_state.h"

namespace vorpel {

namespace forms = platform::forms;

namespace {

using Units = std::vector<std::string>;

// Table P: which characters before the caret a glyph word replaces, by the
// template unit and the key's number within the unit.
constexpr uint8_t Step(int s) { return static_cast<uint8_t>(1u << s); }
constexpr uint8_t kAny = 0xFF;
constexpr int kKept = -1;
enum class Where { kSelection, kBack, kRightOfStart };
enum class Put { kW, kT, kTop, kTopW, kWWithoutLast, kWLast, kTwoTopsW };
struct PlacementRow {
  int id;
  const Units* units;  // null: any unit
  uint8_t steps;       // the KeyStep values it applies to
  Where where;
  int back;            // characters before the selection start that it covers
  Put put;
  int mark;            // where the next unit starts: the caret after the put less this, or kKept
};

// Table S: the text a unit of several keys shows after each of its keys.
struct StageRow {
  const char* unit;
  const char* stages[4];  // null: the stage keeps its value
};

// List L12: the units of row P12 (96).
const Units kL12 = {
    "KKt", "YYt", "f\343", "HHt", "UUt", "bbt", "cct", "IIt", "JJt", "WWt",
    "MMt", "NNt", "ddt", "SSt", "iit", "ggt", "llt", "jjt", "kkt", "eet",
    "\322\322t", "oot", "\307\307t", "\303\303t", "\203\203t", "Tdt", "kG\362", "dYt", "XTt", "YTt",
    "Tlt", "TG\362", "lTt", "jdt", "gbt", "dbt", "det", "Yet", "ldt", "lt\343",
    "IXt", "Uit", "TUt", "kSt", "TXt", "Iet", "jet", "Wet", "lot", "\307dt",
    "Xot", "cet", "Sdt", "\307et", "TYt", "let", "ket", "XWt", "kdt", "dt\343",
    "Wbt", "jXt", "Fet", "dct", "get", "dTt", "gYt", "lUt", "Xit", "St\343",
    "Ht\343", "Tt\343", "Wt\343", "G\343\362", "lit", "Ut\343", "it\343", "Xet", "Xdt", "Mit",
    "gt\343", "ct\343", "It\343", "Wit", "dXt", "Tit", "lYt", "Uet", "Set", "Yt\343",
    "et\343", "Het", "iet", "Tet", "Met", "a\343\362",
};

// List LB: the units of flag B that rule U2 pushes.
const Units kLB = {
    "KKt", "YYt", "f\343", "HHt", "UUt", "It\343", "jet", "bbt", "cct", "IIt",
    "ct\343", "Flt", "uqt", "JJt", "WWt", "MMt", "gt\343", "Iet", "XWt", "NNt",
    "ddt", "Xdt", "Mit", "TXt", "ket", "SSt", "iit", "ggt", "Xet", "Met",
    "a\343\362", "llt", "jjt", "kkt", "it\343", "Tet", "jt\343", "eet", "\322\322t", "oot",
    "Ut\343", "iet", "TYt", "let", "\307\307t", "\303\303t", "\203\203t", "lit", "et\343", "\307et",
    "FG\362", "Tdt", "lUt", "G\343\362", "Yt\343", "Sdt", "FHt", "Fdt", "kG\362", "Wt\343",
    "Set", "cet", "dYt", "YTt", "Tt\343", "Wit", "Uet", "Xot", "Tlt", "TG\362",
    "lTt", "Ht\343", "lYt", "\307dt", "jdt", "IXt", "FG", "St\343", "Tit", "lot",
    "Wbt", "gbt", "dbt", "det", "Yet", "ldt", "lt\343", "Uit", "wgt", "lG",
    "Xit", "dXt", "Wet", "kdt", "dt\343", "Kt\343", "jXt", "Fet", "dct", "wG\362",
    "get", "un\362", "TUt", "kSt", "dTt", "gYt", "Het",
};

const Units kP1Units = {
    "itt\343", "Mtt\343", "Ttt\343", "dtt\343", "It\344\343", "V\355", "xTt", "Xtt\343", "xit", "V\353",
    "Vt\353", "bt\253", "xct", "dt\345\343", "m\353", "Vt\343", "ett\343", "xWt", "xkt", "ett\353",
    "G\362z", "xdt", "Tt\344\343", "xUt", "Mtz", "kt\343", "Q\343", "xgt", "Mt\344\343", "dtz",
    "Vz", "ctt\343", "Ktt\343", "Kt\353",
};

const Units kP2Units = {
    "itt\343", "Mtt\343", "Ttt\343", "ft\343", "dtt\343", "It\344\343", "V\355", "Xtt\343", "V\353", "Vt\353",
    "bt\253", "dt\345\343", "m\353", "Vt\343", "ett\343", "ett\353", "Tt\344\343", "Mtz", "Mt\344\343", "dtz",
    "Vz", "ctt\343", "Ktt\343",
};

const Units kP3Units = {
    "u\314",
};

const Units kP4Units = {
    "u\316",
};

const Units kP5Units = {
    "u\316",
};

const Units kP6Units = {
    "G\362z",
};

const Units kP7Units = {
    "xdt",
};

const Units kP8Units = {
    "FO",
};

const Units kP9Units = {
    "ft\343",
};

const Units kP10Units = {
    "\315",
};

const Units kP11Units = {
    "xTt", "xit", "xct", "xWt", "xkt", "xUt", "xgt",
};

const Units kP13Units = {
    "\312t", "Za\362", "\276", "\256m", "\313", "\317t", "\320t", "Xp",
};

const Units kP14Units = {
    "dm", "gm", "gV", "XV", "Xm", "SQ", "\310", "kP", "kO", "gO",
    "lO", "bV",
};

const Units kP15Units = {
    "TG", "\275", "\314", "la", "\316", "jt\343", "Kt\343",
};

const Units kP16Units = {
    "FG\362", "Fdt", "lG\362", "\306\362", "FG", "Flt",
};

const Units kP17Units = {
    "FHt",
};

const Units kP18Units = {
    "s\362",
};

const Units kP20Units = {
    "\346\362",
};

const Units kP21Units = {
    "KL", "lG",
};

const Units kP23Units = {
    "u\306\362",
};

const Units kP24Units = {
    "u\306\362",
};

const Units kP25Units = {
    "u\312t",
};

const Units kP26Units = {
    "u\312t",
};

const Units kP27Units = {
    "\232KL", "\232kO", "\232kP",
};

const Units kP28Units = {
    "\232KL", "\232kO", "\232kP",
};

const Units kP29Units = {
    "\232lTt", "\232YTt", "\232lUt", "\232IXt", "\232jKt", "\232gG\362", "\232ldt", "\232Xit", "\232XTt", "\232XWt",
};

const Units kP31Units = {
    "\356\362",
};

const Units kP32Units = {
    "\345\362", "\342\362",
};

const Units kP33Units = {
    "Q\342",
};

const Units kP34Units = {
    "\333\362", "\336t", "\337\362",
};

const Units kP35Units = {
    "t\352", "t\354",
};

const Units kP36Units = {
    "\354", "\331", "\332",
};

const Units kP37Units = {
    "wgt", "u\212t", "uqt", "wG\362", "un\362",
};

const Units kP38Units = {
    "wgt", "wG\362",
};

const Units kP39Units = {
    "wf", "wR", "wQ", "u\331",
};

const Units kP40Units = {
    "wf", "wR", "wQ",
};

const Units kP41Units = {
    "u\337\362", "wlt",
};

const Units kP42Units = {
    "u\337\362", "wlt",
};

const Units kP43Units = {
    "u\331",
};

const Units kP44Units = {
    "wP",
};

const Units kP45Units = {
    "wP",
};

const Units kP46Units = {
    "O\340",
};

const Units kP47Units = {
    "\351",
};

const Units kP48Units = {
    "uqt", "un\362",
};

// Table P, in its order: the first row that applies places the glyph word.
const PlacementRow kPlacement[] = {
    {1, &kP1Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {2, &kP2Units, Step(5), Where::kBack, 1, Put::kW, 1},
    {3, &kP3Units, Step(4) | Step(5), Where::kBack, 2, Put::kW, 3},
    {4, &kP4Units, Step(4), Where::kBack, 2, Put::kW, 3},
    {5, &kP5Units, Step(5), Where::kBack, 1, Put::kW, 2},
    {6, &kP6Units, Step(5), Where::kBack, 2, Put::kW, 3},
    {7, &kP7Units, Step(5), Where::kBack, 3, Put::kW, 3},
    {8, &kP8Units, Step(4), Where::kBack, 4, Put::kW, 2},
    {9, &kP9Units, Step(4), Where::kBack, 1, Put::kW, 1},
    {10, &kP10Units, Step(4), Where::kBack, 2, Put::kW, 1},
    {11, &kP11Units, Step(5), Where::kBack, 3, Put::kW, 3},
    {12, &kL12, Step(4), Where::kBack, 2, Put::kW, 3},
    {13, &kP13Units, Step(4), Where::kBack, 3, Put::kW, 2},
    {14, &kP14Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {15, &kP15Units, Step(4), Where::kBack, 2, Put::kW, 1},
    {16, &kP16Units, Step(4), Where::kBack, 4, Put::kW, 3},
    {17, &kP17Units, kAny, Where::kBack, 4, Put::kW, 3},
    {18, &kP18Units, Step(3), Where::kSelection, 0, Put::kT, kKept},
    {19, nullptr, kAny, Where::kSelection, 0, Put::kWWithoutLast, kKept},
    {20, &kP20Units, kAny, Where::kBack, 2, Put::kTopW, kKept},
    {21, &kP21Units, Step(4), Where::kBack, 2, Put::kW, kKept},
    {22, nullptr, Step(3), Where::kBack, 1, Put::kW, 1},
    {23, &kP23Units, Step(4), Where::kBack, 4, Put::kW, 3},
    {24, &kP24Units, Step(5), Where::kBack, 2, Put::kW, 3},
    {25, &kP25Units, Step(4), Where::kBack, 3, Put::kW, 2},
    {26, &kP26Units, Step(5), Where::kBack, 2, Put::kW, 3},
    {27, &kP27Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {28, &kP28Units, Step(5), Where::kBack, 2, Put::kW, 3},
    {29, &kP29Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {30, &kP29Units, Step(5), Where::kBack, 3, Put::kW, 4},
    {31, &kP31Units, kAny, Where::kBack, 4, Put::kTwoTopsW, 2},
    {32, &kP32Units, kAny, Where::kBack, 2, Put::kTopW, 2},
    {33, &kP33Units, Step(3), Where::kSelection, 0, Put::kW, 2},
    {34, &kP34Units, Step(3), Where::kBack, 2, Put::kW, 2},
    {35, &kP35Units, Step(3), Where::kBack, 1, Put::kW, 2},
    {36, &kP36Units, Step(3), Where::kBack, 1, Put::kW, 1},
    {37, &kP37Units, Step(3), Where::kBack, 2, Put::kW, 2},
    {38, &kP38Units, Step(4), Where::kBack, 3, Put::kW, 3},
    {39, &kP39Units, Step(3), Where::kBack, 1, Put::kW, 1},
    {40, &kP40Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {41, &kP41Units, Step(3), Where::kBack, 2, Put::kW, 2},
    {42, &kP42Units, Step(4), Where::kBack, 3, Put::kTop, 3},
    {43, &kP43Units, Step(4), Where::kBack, 2, Put::kTop, 2},
    {44, &kP44Units, Step(3), Where::kBack, 1, Put::kW, 1},
    {45, &kP45Units, Step(4), Where::kBack, 2, Put::kW, 2},
    {46, &kP46Units, Step(3), Where::kRightOfStart, 0, Put::kW, kKept},
    {47, &kP47Units, Step(1), Where::kSelection, 0, Put::kWLast, kKept},
    {48, &kP48Units, Step(4), Where::kBack, 3, Put::kTop, 3},
    {49, nullptr, kAny, Where::kSelection, 0, Put::kW, kKept},
};

// Rule SH (flag H).
const StageRow kSH[] = {
    {"wf", {"f", "u\210", "\210\342", nullptr}},
    {"wR", {"R", "u\210", "\210\342", nullptr}},
    {"wQ", {"Q", "u\210", "\210\342", nullptr}},
    {"u\337\362", {"a\362", "u\210", "\210\207", nullptr}},
    {"wP", {"P", "u\210", "\210\342", nullptr}},
    {"wlt", {"lt", "u\210", "\210\342", nullptr}},
};

// Rule SD (flag D), the units it names.
const StageRow kSD[] = {
    {"\300t", {"It", "\210\341f", nullptr, nullptr}},
    {"n\362", {"G\362", "\210\341f", nullptr, nullptr}},
    {"qt", {"Yt", "\210\341f", nullptr, nullptr}},
    {"\212t", {"bt", "\210\341f", nullptr, nullptr}},
    {"\234t", {"dt", "\210\341f", nullptr, nullptr}},
    {"\214t", {"ct", "\210\341f", nullptr, nullptr}},
    {"O\340", {"O", "\210\341f", nullptr, nullptr}},
    {"p", {"V", "\210\341f", nullptr, nullptr}},
    {"\273t", {"it", "\210\341f", nullptr, nullptr}},
    {"\302\362", {"a\362", "\210\341f", nullptr, nullptr}},
    {"\274", {"m", "\210\341f", nullptr, nullptr}},
    {"\305", {"V", "\346\362", nullptr, nullptr}},
    {"s\362", {"f", "\210\344", nullptr, nullptr}},
    {"n", {"G\362", "\210\341f", nullptr, nullptr}},
};

// Rule SE (flag E).
const StageRow kSE[] = {
    {"y", {"v", "\342", nullptr, nullptr}},
    {"\352", {"t", "\342", nullptr, nullptr}},
    {"t\352", {"\210t", "\342", nullptr, nullptr}},
    {"\354", {"\210\350", "\210\342", nullptr, nullptr}},
    {"\331", {"Q", "\210\207", nullptr, nullptr}},
    {"\332", {"R", "\210\207", nullptr, nullptr}},
    {"t\354", {"\210t", "\210\342", nullptr, nullptr}},
    {"\333\362", {"G\362", "\210\207", nullptr, nullptr}},
    {"\336t", {"Mt", "\210\207", nullptr, nullptr}},
    {"\337\362", {"a\362", "\210\207", nullptr, nullptr}},
};

// Rule SF (flag F), the units it names.
const StageRow kSF[] = {
    {"u\312t", {"Tt", "\210\341", "Tt", "u\210"}},
    {"u\306\362", {"G\362", "\210\341", "Tt", "u\210"}},
    {"\232KL", {"Kt", "\210\341", "L", "u\210"}},
    {"\232kO", {"kt", "\210\341", "O", "u\210"}},
    {"\232kP", {"kt", "\210\341", "P", "u\210"}},
    {"u\314", {"Wt", "\210\341", "V", "u\210"}},
    {"u\316", {"V", "\210\341", "it", "u\210"}},
};

// Rule SG (flag G), the units it names.
const StageRow kSG[] = {
    {"It\344\343", {"f", "\210\341", "It", "\210\344"}},
    {"V\355", {"f", "\210\341", "V", "\210\350"}},
    {"V\353", {"f", "\210\341", "V", "\210\347"}},
    {"m\353", {"f", "\210\341", "m", "\210\347"}},
    {"xTt", {"f", "\210\341", "Tt", "u\210"}},
    {"xit", {"f", "\210\341", "it", "u\210"}},
    {"Vt\353", {"f", "\210\341", "V", "\210t"}},
    {"bt\253", {"f", "\210\341", "bt", "\210\342"}},
    {"xct", {"f", "\210\341", "ct", "u\210"}},
    {"xWt", {"f", "\210\341", "Tt", "u\210"}},
    {"xkt", {"f", "\210\341", "kt", "u\210"}},
    {"G\362z", {"f", "\210\341", "G\362", "\210v"}},
    {"xdt", {"f", "\210\341", "dt", "u\210"}},
    {"Tt\344\343", {"f", "\210\341", "Tt", "\210\344"}},
    {"xUt", {"f", "\210\341", "Ut", "u\210"}},
    {"Mtz", {"f", "\210\341", "Mt", "\210v"}},
    {"xgt", {"f", "\210\341", "gt", "u\210"}},
    {"dtz", {"f", "\210\341", "dt", "u\210"}},
    {"Mt\344\343", {"f", "\210\341", "Mt", "\210\344"}},
    {"Vz", {"f", "\210\341", "V", "u\210"}},
    {"Kt\353", {"f", "\210\341", "Kt", "\210\347"}},
};

// Rule SB2 (flag B, after SB1).
const StageRow kSB2[] = {
    {"wgt", {"gt", "u\210", "\342", nullptr}},
    {"St\343", {"f", "\210\341", "St", nullptr}},
    {"Ht\343", {"f", "\210\341", "Ht", nullptr}},
    {"Tt\343", {"f", "\210\341", "Tt", nullptr}},
    {"Wt\343", {"f", "\210\341", "Wt", nullptr}},
    {"G\343\362", {"f", "\210\341", "G\362", nullptr}},
    {"Ut\343", {"f", "\210\341", "Ut", nullptr}},
    {"it\343", {"f", "\210\341", "it", nullptr}},
    {"gt\343", {"f", "\210\341", "gt", nullptr}},
    {"ct\343", {"f", "\210\341", "ct", nullptr}},
    {"It\343", {"f", "\210\341", "It", nullptr}},
    {"Yt\343", {"f", "\210\341", "Yt", nullptr}},
    {"et\343", {"f", "\210\341", "et", nullptr}},
    {"jt\343", {"f", "\210\341", "jt", nullptr}},
    {"a\343\362", {"f", "\210\341", "a\362", nullptr}},
    {"Kt\343", {"f", "\210\341", "Kt", nullptr}},
    {"wG\362", {"G\362", "u\210", "\342", nullptr}},
    {"u\331", {"Q", "u\210", "\210\207", nullptr}},
    {"lt\343", {"f", "\210\341", "lt", nullptr}},
};

// Table SB (rule SB1): stages 1 to 3 of the units it names, in its order.
const StageRow kSB[] = {
    {"\312t", {"Tt", "\210\341", "Tt", nullptr}},
    {"KL", {"Kt", "\210\341", "L", nullptr}},
    {"FG\362", {"G", "\210\341", "G", nullptr}},
    {"dm", {"dt", "\210\341", "m", nullptr}},
    {"gV", {"gt", "\210\341", "V", nullptr}},
    {"XV", {"Xt", "\210\341", "V", nullptr}},
    {"Xm", {"Xt", "\210\341", "V", nullptr}},
    {"FHt", {"G\362", "\210\341", "Ht", nullptr}},
    {"Fdt", {"G\362", "\210\341", "dt", nullptr}},
    {"kG\362", {"kt", "\210\341", "G\362", nullptr}},
    {"TG\362", {"Tt", "\210\341", "G\362", nullptr}},
    {"\306\362", {"G\362", "\210\341", "Tt", nullptr}},
    {"lG\362", {"lt", "\210\341", "G\362", nullptr}},
    {"lG", {"lt", "\210\341", "G\362", nullptr}},
    {"\317t", {"Xt", "\210\341", "Xt", nullptr}},
    {"FG", {"G\362", "\210\341", "G\362", nullptr}},
    {"gm", {"gt", "\210\341", "m", nullptr}},
    {"SQ", {"St", "\210\341", "Q", nullptr}},
    {"TG", {"Tt", "\210\341", "G", nullptr}},
    {"\313", {"St", "\210\341", "Q", nullptr}},
    {"\310", {"O", "\210\341", "O", nullptr}},
    {"\275", {"O", "\210\341", "O", nullptr}},
    {"\314", {"V", "\210\341", "Wt", nullptr}},
    {"kP", {"kt", "\210\341", "P", nullptr}},
    {"la", {"lt", "\210\341", "a\362", nullptr}},
    {"kO", {"kt", "\210\341", "O", nullptr}},
    {"\316", {"V", "\210\341", "it", nullptr}},
    {"u\212t", {"bt", "u\210", "\210\341f", nullptr}},
    {"FO", {"G\362", "\210\341", "O", nullptr}},
    {"jH", {"jt", "\210\341", "G\362", nullptr}},
    {"Q\343", {"f", "\210\341", "Q", nullptr}},
    {"\320t", {"jt", "\210\341", "it", nullptr}},
    {"Xp", {"Xt", "\210\341", "V", nullptr}},
    {"uqt", {"Yt", "u\210", "\210\341f", nullptr}},
    {"\315", {"V", "\210\341", "et", nullptr}},
    {"un\362", {"G\362", "u\210", "\210\341f", nullptr}},
    {"gO", {"gt", "\210\341", "O", nullptr}},
    {"lO", {"lt", "\210\341", "O", nullptr}},
    {"bV", {"bt", "\210\341", "V", nullptr}},
};

bool In(const std::string& t, std::initializer_list<const char*> units) {
  for (const char* u : units)
    if (t == u) return true;
  return false;
}
bool In(const std::string& t, const Units& units) { return std::find(units.begin(), units.end(), t) != units.end(); }

template <size_t N>
const StageRow* Find(const StageRow (&rows)[N], const std::string& t) {
  for (const StageRow& r : rows)
    if (t == r.unit) return &r;
  return nullptr;
}

// VB's Mid, Left and Right on byte strings, 1-based, never past the ends.
std::string Mid(const std::string& s, int from, int count) {
  if (from < 1 || count <= 0 || static_cast<size_t>(from) > s.size()) return {};
  return s.substr(static_cast<size_t>(from - 1), static_cast<size_t>(count));
}
std::string Left(const std::string& s, int n) { return s.substr(0, static_cast<size_t>(std::max(0, n))); }
std::string Right(const std::string& s, int n) {
  size_t k = std::min(s.size(), static_cast<size_t>(std::max(0, n)));
  return s.substr(s.size() - k);
}

struct UndoEntry {
  std::string unit;
  int keys = 1;
  int start = 0;
};

// The converter's state: the key within the unit, the stage texts, the
// measured length of the template unit, and the undo stack.
struct ConverterState {
  int KeyStep = 1;
  std::string StageTexts[4];
  int NextUnitLength = 0;
  std::vector<UndoEntry> undo;
  int UndoKeysLeft = 0;
};

ConverterState& State() {
  static ConverterState state;
  return state;
}

// The undo stack never holds more than a falling text's keys; this bounds it
// whatever the keys.
constexpr size_t kMaxUndo = 256;

class Converter {
 public:
  Converter(FrmGame& game, UnitKinds& kinds)
      : s_(State()), u_(kinds), ed_(game.TxEditor), tp_(game.TxTemplate) {}

  void Key(int16_t& keyAscii) {
    const int key = keyAscii;
    if (key < 32 && key != 8) return End();
    if (key == 8) return Backspace();
    const SHORT scan = VkKeyScanA(static_cast<char>(key));
    const int vk = scan & 0xFF;
    const int message = static_cast<int>(MapVirtualKeyA(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) * 65536 + 1;
    keyAscii = 0;
    int mark = 0;
    if (dakrove::ConvertKeystroke(vk, message) != 1) {
      mark = ed_.SelStart();
      ed_.SelText(" ");
    } else {
      switch (Place(GlyphWord(), &mark)) {
        case Next::kAbort: return;
        case Next::kEnd: return End();
        case Next::kBookkeeping: break;
      }
    }
    Bookkeeping(mark);
    Stages();
    End();
  }

 private:
  std::string T() const { return tp_.SelText(); }
  std::string Top(size_t below = 0) const {
    return s_.undo.size() > below ? s_.undo[s_.undo.size() - 1 - below].unit : std::string();
  }
  bool F(char kind) const { return u_.Flag(kind); }
  bool AnyFlag() const {
    for (char k = 'A'; k <= 'H'; ++k)
      if (u_.Flag(k)) return true;
    return false;
  }
  bool Incomplete() const {
    return ((F('A') || F('C') || F('D') || F('E')) && s_.KeyStep < 3) || ((F('B') || F('H')) && s_.KeyStep < 4) ||
           ((F('F') || F('G')) && s_.KeyStep < 5);
  }

  // The engine's word for the key; room for its closing NUL.
  static std::string GlyphWord() {
    int n = std::clamp(dakrove::GetGlyphWordSize(), 0, 4096);
    std::vector<char> buffer(static_cast<size_t>(n) + 1, ' ');
    buffer[static_cast<size_t>(n)] = '\0';
    int replace = 0;
    dakrove::GetGlyphWord(buffer.data(), &replace);
    std::string w(buffer.data(), static_cast<size_t>(n));
    size_t a = w.find_first_not_of(' '), b = w.find_last_not_of(' ');
    std::string trimmed = a == std::string::npos ? std::string() : w.substr(a, b - a + 1);
    if (!trimmed.empty() && trimmed.back() == '\0') w = trimmed.substr(0, trimmed.size() - 1);
    // The word ends at a NUL inside it, as the engine's text does.
    return w.substr(0, w.find('\0'));
  }

  const PlacementRow& Row(const std::string& t, const std::string& w) const {
    for (const PlacementRow& r : kPlacement) {
      if (!(r.steps & Step(std::clamp(s_.KeyStep, 0, 7)))) continue;
      if (r.units && !In(t, *r.units)) continue;
      if (r.id == 19 && !(Top() == "G" && In(w, {"\344\362", "\347\362", "\341\362", "\350\362"}))) continue;
      if (r.id == 22 && Top() != "y") continue;
      return r;
    }
    return kPlacement[std::size(kPlacement) - 1];
  }

  // What follows the placement: the unit bookkeeping, the end step alone
  // (a unit whose next key is still to come), or nothing (the key failed).
  enum class Next { kBookkeeping, kEnd, kAbort };

  // Steps 4 and 5: puts the word and pushes rule U1.
  Next Place(const std::string& w, int* mark) {
    const std::string t = T(), top = Top();
    const PlacementRow& r = Row(t, w);
    *mark = ed_.SelStart();
    int back = r.back;
    if (r.id == 20 && In(top, {"lG", "TG"})) back = 3;
    if (r.id == 31 && top == "s") back = 2;
    if (r.id == 32 && top == "FG") back = 3;
    const int start = ed_.SelStart();
    if (r.where == Where::kBack) {
      // Nothing to take back before the start of the text: the key fails.
      if (start < back) return Next::kAbort;
      ed_.SelStart(start - back);
      ed_.SelLength(back);
    } else if (r.where == Where::kRightOfStart) {
      ed_.SelStart(start + 1);
    }
    std::string text;
    switch (r.put) {
      case Put::kW: text = w; break;
      case Put::kT: text = t; break;
      case Put::kTop: text = top; break;
      case Put::kTopW: text = top + w; break;
      case Put::kWWithoutLast: text = w.substr(0, w.empty() ? 0 : w.size() - 1); break;
      case Put::kWLast: text = Right(w, 1); break;
      case Put::kTwoTopsW: text = (top == "s" ? top : Top(1) + top) + w; break;
    }
    ed_.SelText(text);
    if (r.mark != kKept) *mark = std::max(0, ed_.SelStart() - r.mark);
    if (r.id == 49 && w == "r\362") ed_.SelStart(ed_.SelStart() + 1);
    // Push rule U1.
    const int ks = s_.KeyStep;
    const bool u1 = (F('B') && ks < 4) || (F('E') && ks < 3) || (F('F') && ks < 5) || (F('G') && ks < 5) ||
                    (F('H') && ks < 4);
    const bool except = (ks == 4 && In(t, {"V\355", "V\353", "m\353", "Vz"})) || In(t, {"\310", "u\316"}) ||
                        (ks == 3 && In(t, {"\275", "\314", "\316", "\315"}));
    if (u1 && !except) Push(1);
    const bool open = ((F('B') || F('H')) && ks < 4) || (F('E') && ks < 3) || ((F('F') || F('G')) && ks < 5);
    return open ? Next::kEnd : Next::kBookkeeping;
  }

  // Step 6: the unit typed is measured at the mark; a finished unit moves
  // the template on.
  void Bookkeeping(int mark) {
    ed_.SelStart(mark);
    ed_.SelLength(u_.Measure(ed_.Text(), ed_.SelStart() + 1));
    s_.KeyStep = u_.UnitStep();
    PushU2();
    if (!AnyFlag() || (s_.KeyStep >= 3 && s_.KeyStep <= 5)) {
      tp_.SelStart(tp_.SelStart() + tp_.SelLength());
      ed_.SelStart(ed_.SelStart() + ed_.SelLength() + 1);
      u_.UnitAdvancing() = kTrue;
    }
    s_.NextUnitLength = u_.Measure(tp_.Text(), tp_.SelStart() + 1);
    u_.UnitAdvancing() = kFalse;
    s_.KeyStep = u_.UnitStep();
    tp_.SelLength(s_.NextUnitLength);
    if (!Incomplete()) Finish();
  }

  void PushU2() {
    const std::string t = T();
    const bool any = F('B') || F('D') || F('E') || F('F') || F('G') || F('H');
    const bool push =
        !any || (F('B') && In(t, kLB)) ||
        (F('E') && In(t, {"\352", "t\352", "Q\342", "t\354", "\333\362", "\336t", "\337\362"})) ||
        (F('F') && In(t, {"\232lTt", "\232YTt", "\232KL", "\232lUt", "\232kO", "\232kP", "\232IXt", "\232jKt",
                          "\232gG\362", "\232ldt", "\232Xit"})) ||
        (F('G') && In(t, {"Mtt\343", "itt\343", "It\344\343", "Xtt\343", "dt\345\343", "ett\343", "ett\353",
                          "Tt\344\343", "Mt\344\343", "ctt\343", "Ktt\343", "Kt\353"})) ||
        (F('D') && (In(t, {"s", "n"}) || (t == "s\362" && s_.KeyStep == 2))) ||
        (F('H') && In(t, {"u\337\362", "wP", "wlt"}));
    if (!push) return;
    int keys;
    if (F('A'))
      keys = static_cast<int>(Stage(s_.KeyStep - 1).size());
    else if (F('B') || F('D') || F('E') || F('F') || F('G'))
      keys = 1;
    else if (In(t, {"\300t", "\356\362", "\345\362", "\342\362", "n\362", "\274"}))
      keys = 1;
    else
      keys = static_cast<int>(ed_.SelText().size());
    Push(keys);
  }

  void Push(int keys) {
    if (s_.undo.size() >= kMaxUndo) s_.undo.erase(s_.undo.begin());
    s_.undo.push_back({T(), keys, tp_.SelStart()});
    s_.UndoKeysLeft = keys;
  }

  void Backspace() {
    if (s_.undo.empty()) return;
    u_.ClearFlags();
    if (s_.UndoKeysLeft <= 0) s_.UndoKeysLeft = s_.undo.back().keys;
    if (--s_.UndoKeysLeft > 0) return End();
    tp_.SelStart(s_.undo.back().start);
    s_.NextUnitLength = u_.Measure(tp_.Text(), tp_.SelStart() + 1);
    tp_.SelLength(s_.NextUnitLength);
    s_.KeyStep = 1;
    u_.UnitStep() = 1;
    s_.undo.pop_back();
    Stages();
    End();
  }

  void Finish() {
    u_.ClearFlags();
    s_.KeyStep = 1;
    u_.UnitStep() = 1;
  }

  // Stage n (1 to 4); "" for any other n.
  const std::string& Stage(int n) const {
    static const std::string kNone;
    return n >= 1 && n <= 4 ? s_.StageTexts[n - 1] : kNone;
  }
  void SetStages(const StageRow* row) {
    if (!row) return;
    for (int i = 0; i < 4; ++i)
      if (row->stages[i]) s_.StageTexts[i] = row->stages[i];
  }
  void SetStages(std::initializer_list<std::string> stages) {
    int i = 0;
    for (const std::string& s : stages) s_.StageTexts[i++] = s;
  }

  // Step 7: Table S for the template unit now selected.
  void Stages() {
    const std::string t = T();
    const int L = s_.NextUnitLength, ks = s_.KeyStep;
    const bool notB = !F('B') || ks > 3;
    if (F('A') && ks < 3) {
      SetStages({Mid(t, 2, L - 1), Left(t, 1)});
    } else if (F('H') && ks < 4) {
      SetStages(Find(kSH, t));
    } else if (F('D') && ks < 3) {
      if (t == "G\344") {
        SetStages({"G", "\344"});
      } else if (t.size() >= 2 && t[1] == '\344') {
        std::string without;
        for (char ch : t)
          if (ch != '\344') without += ch;
        SetStages({without, "\344"});
      } else if (const StageRow* r = Find(kSD, t)) {
        SetStages(r);
      } else {
        SetStages({Left(t, 2), Mid(t, 3, L - 1)});
      }
    } else if (F('C') && ks < 3) {
      if (t == "s\362") SetStages({"f", "\210\345"});
    } else if (notB && F('E')) {
      SetStages(Find(kSE, t));
    } else if (notB && F('F')) {
      if (const StageRow* r = Find(kSF, t))
        SetStages(r);
      else
        SetStages({Mid(t, 2, 1) + Right(t, 1), "\210\341", Right(t, 2), "u\210"});
    } else if (notB && F('G')) {
      SetStages({"f", "\210\341", Left(t, t == "ft\343" || t == "Vt\343" ? 1 : 2), "\210t"});
      SetStages(Find(kSG, t));
    } else if (notB) {
      Finish();
    } else {
      if (const StageRow* r = Find(kSB, t))
        SetStages(r);
      else
        SetStages({Left(t, 1) + Right(t, 1), "\210\341", Mid(t, 2, 1) + Right(t, 1)});
      SetStages(Find(kSB2, t));
    }
  }

  // Step 8: the unit the typing screen would hint next.
  void End() {
    App().TemplateUnit = T();
    if (AnyFlag()) {
      App().TemplateUnit = Stage(s_.KeyStep);
      ++s_.KeyStep;
      u_.UnitStep() = static_cast<int16_t>(s_.KeyStep);
    }
  }

  ConverterState& s_;
  UnitKinds& u_;
  forms::RichTextBox& ed_;
  forms::RichTextBox& tp_;
};

UnitKinds*& Installed() {
  static UnitKinds* kinds = nullptr;
  return kinds;
}

}  // namespace

// The typing screen's display units (unit_kinds.cpp).
UnitKinds& TypingUnitKinds();

UnitKinds& CurrentUnitKinds() { return Installed() ? *Installed() : TypingUnitKinds(); }

void SetUnitKinds(UnitKinds* kinds) { Installed() = kinds; }

int16_t FirstUnitLength(const std::string& text) { return text.empty() ? 0 : CurrentUnitKinds().Measure(text, 1); }

void InvaderConvertKey(FrmGame& game, int16_t& keyAscii) {
  // A step that fails (the engine missing among them) ends the handling of
  // the key; what was composed so far stays.
  forms::Trap([&] { Converter(game, CurrentUnitKinds()).Key(keyAscii); });
  forms::Err().Clear();
}

void EndEngineWord() {
  forms::Trap([] {
    dakrove::ConvertKeystroke(VK_SPACE, static_cast<int>(MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC)) * 65536 + 1);
  });
  forms::Err().Clear();
}

void ResetInvaderConverter() {
  State() = ConverterState();
  // The engine's word ends too: a letter left open by the last text (a half
  // letter before its consonant) would join the new text's first letter.
  if (App().LayoutKind == kLayoutInscript) EndEngineWord();
  UnitKinds& kinds = CurrentUnitKinds();
  kinds.ClearFlags();
  kinds.UnitStep() = 1;
  kinds.UnitAdvancing() = kFalse;
}

}  // namespace vorpel
