/*
 * Holds the practice texts of the two typing games as constant tables, together with the lookups
 * that choose among them. A pool is picked by keyboard layout first and then by an exact match on
 * a code string; Invader also weighs two flags, for special characters and for the number pad. The
 * lookups hand out references to vectors that live as long as the program, so no text is copied
 * and nothing here changes once the tables are built. The rest turns a vowel sign typed alone into
 * the text of its full vowel, and answers which cells of the Keyrobics grid are blocked, from one
 * list of columns per row.
 */
#include "game_pools.h"

#include <algorithm>
#include <utility>

#include "program_state.h"

namespace vorpel {

namespace {

// ---- Invader texts ------------------------------------------------------------

// 0: "0104"
const std::vector<std::string> kInvaderInscript0104 = {
    "\210t\347", "\210\347", "\210\341", "\210\344", "Yt", "f", "G\362", "Tt",
    "Kt", "\210t\347", "\210\347", "\210\341", "\210\344", "Yt", "f",
};

// 0: "0204"
const std::vector<std::string> kInvaderInscript0204 = {
    "A", "B", "C", "a\362", "B", "a\362", "E", "At\347",
};

// 0: "0205" with SplCharRun True
const std::vector<std::string> kInvaderInscript0205Spl = {
    ";", ":", "\077", "/", "'", "#", "+", "-",
};

// 0: "0205" with SplCharRun False
const std::vector<std::string> kInvaderInscript0205 = {
    "\210v", "m", "\210\347", "\210v", "\210\341", "f\362", "\210t\347", "\347\210v",
    "G\362", "G\362",
};

// 0: "0305"
const std::vector<std::string> kInvaderInscript0305 = {
    "\210\347", "m", "Ytt\347", "f\347", "Yt\341", "uYt", "Yt\344", "Ytv",
    "G\362", "Tt\344",
};

// 0: "0405"
const std::vector<std::string> kInvaderInscript0405 = {
    "\357", "\210\342", "\210\356", "\357", "\210\356", "\210\342", "\210\356", "\357",
    "\210\356", "\210\342",
};

// 0: "0503"
const std::vector<std::string> kInvaderInscript0503 = {
    "\210\356", "It", "Yt", "C", "Itv", "m", "mv", "A",
    "Tt\347", "A",
};

// 0: "0605"
const std::vector<std::string> kInvaderInscript0605 = {
    "Xt", "lt", "\210\345", "bt", "dt", "Xt", "bt", "\210\344",
    "Yt", "f",
};

// 0: "0705"
const std::vector<std::string> kInvaderInscript0705 = {
    "lt", "Xtv", "bt", "Tt", "jt", "ltv", "Xt", "bt\342",
    "Tt\344", "jt",
};

// 0: "0805"
const std::vector<std::string> kInvaderInscript0805 = {
    "lt", "Xtv", "mv", "jtv", "E\347", "ltv", "dtt\347", "It\345",
    "Tt\344", "At\347",
};

// 0: "1003"
const std::vector<std::string> kInvaderInscript1003 = {
    "Q", "\210\207", "O", "et", "\210\347", "Mt", "Q", "Tt",
    "O", "et",
};

// 0: "1105"
const std::vector<std::string> kInvaderInscript1105 = {
    "Q", "\210\207", "O", "et", "At\351", "P", "Q", "\210\207",
    "O", "et",
};

// 0: any other code, NumPadRun False
const std::vector<std::string> kInvaderInscriptOther = {
    "\210t\347", "\210\347", "\210\341", "u\210", "\210\344", "Yt", "f", "G\362",
    "Tt", "Kt",
};

// 1: "0104"
const std::vector<std::string> kInvaderTypewriter0104 = {
    "\362", "\367", "\371", "\350", "\356", "\361", "\354", "\352",
    "\363", "\362\367",
};

// 1: "0205" with SplCharRun True
const std::vector<std::string> kInvaderTypewriter0205Spl = {
    "*", "\042", "%", "(",
};

// 1: "0205" with SplCharRun False
const std::vector<std::string> kInvaderTypewriter0205 = {
    "\345", ",", "\371\345", "\350\345", "\361,\362", "\361\345", "\371", "\345\362",
    "\345\362\363", "\367,",
};

// 1: "0404"
const std::vector<std::string> kInvaderTypewriter0404 = {
    "\360", "\243", "\356\243", "\350\360", "\360\243", "\371\360", "\367\243", "\361\243",
    "\363\243", "\360\352",
};

// 1: "0603"
const std::vector<std::string> kInvaderTypewriter0603 = {
    "\342", "\334", "\356\334", "\334\356", "\350\342", "\342\350", "\352\342", "\357",
    "\254", "\352\334",
};

// 1: "0703"
const std::vector<std::string> kInvaderTypewriter0703 = {
    "\252", "\253", "\365", "\364", "\252\365", "\252\364", "\252\350", "\253\356",
    "\253\361", "\253\354",
};

// 1: any other code, NumPadRun False
const std::vector<std::string> kInvaderTypewriterOther = {
    "\334", "\335", "\336", "\337", "\340", "\341", "\342", "\343",
    "\344", "\345", "\346", "\345\367", "\350", "\351", "\352", "\353",
    "\354", "\355", "\356", "\357", "\360", "\361", "\362", "\363",
    "\364", "\365", "\366", "\367", "\370", "\371", "\252",
};

// 2: "0104"
const std::vector<std::string> kInvaderEnglish0104 = {
    "a", "s", "d", "f", "j", "k", "l", ";",
    "as", "da", "sf", "kj", "sd", "dad", "fds", "jk",
    "lkk", "sad", "dfs", "jk",
};

// 2: "0303"
const std::vector<std::string> kInvaderEnglish0303 = {
    "g", "h", "fg", "hj", "gr", "hu", "gh", "dg",
    "sg", "ag",
};

// 2: "0602"
const std::vector<std::string> kInvaderEnglish0602 = {
    "t", "y", "ft", "yh", "gt", "hy", "dft", "jhy",
    "i", "J", "k", "lkj", "m", "r", "dfs", "t",
};

// 2: "0802"
const std::vector<std::string> kInvaderEnglish0802 = {
    "ABC", "B", "C", "D", "E", "F", "G", "HGF",
    "i", "J", "k", "lkj", "m", "n", "o", "r",
    "dfs", "t", "w",
};

// 2: "1002" or "1201"
const std::vector<std::string> kInvaderEnglish1002 = {
    "ABC", "B", "C", "D", "E", "F", "G", "H",
    "i", "J", "k", "lkj", "m", "n", "o", "p",
    "q", "r", "dfs", "t",
};

// 2: any other code, SplCharRun True
const std::vector<std::string> kInvaderEnglishSpl = {
    ";", ":", "\077", "/", "'", "#", "+", "-",
    "=", "(", ")", "[", "]", "@", "$",
};

// 2: any other code, SplCharRun False, NumPadRun False
const std::vector<std::string> kInvaderEnglishOther = {
    "a", "b", "c", "d", "e", "f", "g", "h",
    "i", "j", "k", "l", "m", "n", "o", "p",
    "q", "r", "s", "t", "u", "v", "w", "x",
    "y", "z", "A", "B", "C", "D", "E", "F",
    "G", "H", "I", "J", "K", "L", "M", "N",
    "O", "P", "Q", "R", "S", "T", "U", "V",
    "W", "X", "Y", "Z", "AsD", "fgD", "ewR",
};

// 0, 1, 2: NumPadRun True and code "1"
const std::vector<std::string> kInvaderKeypad1 = {
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9",
};

// 0, 1, 2: NumPadRun True and code "2"
const std::vector<std::string> kInvaderKeypad2 = {
    "+", ".", "/", "*",
};

// 0, 1, 2: NumPadRun True and code "3"
const std::vector<std::string> kInvaderKeypad3 = {
    "0", "1", "2", "3", "4", "5", "6", "7",
    "8", "9", "0", "+", ".", "/", "*",
};

// A vowel sign typed alone, and the full vowel it stands for.
const std::pair<const char*, const char*> kVowelSigns[] = {
    {"t\347", "\210t\347"},
    {"\344", "\210\344"},
    {"\344\362", "\210\344"},
    {"\347", "\210\347"},
    {"\347\362", "\210\347"},
    {"\341", "\210\341"},
    {"\341\362", "\210\341"},
    {"v", "\210v"},
    {"\350\362", "\210\350"},
    {"\342", "\210\342"},
    {"\356", "\210\356"},
    {"t", "\210t"},
    {"t\350", "\210t\350"},
    {"\350", "\210\350"},
};

// Inscript, code "0402". Bytes above ASCII are written as octal escapes, which end after three
// digits, so a letter may follow directly. A hex escape would go on to swallow a following A to F
// or digit.
const std::vector<std::string> kKeyrobicsInscript0402 = {
    "A", "B", "Yt", "m", "C", "Tt", "Ht", "It",
    "\357", "Ut",
};

// Inscript, code "0505": the smallest Keyrobics pool, with five texts that are all in the "0402"
// pool too.
const std::vector<std::string> kKeyrobicsInscript0505 = {
    "Tt", "Ht", "It", "\357", "Yt",
};

// Inscript, code "0605". The \362 after G is one of the bytes InscriptLetters drops, so "G\362"
// and "G" come out of that helper alike.
const std::vector<std::string> kKeyrobicsInscript0605 = {
    "Ut", "It", "Ht", "G\362", "dt", "E", "Kt", "Tt",
};

// Inscript, code "0905".
const std::vector<std::string> kKeyrobicsInscript0905 = {
    "jt", "gt", "it", "lt", "Xt", "bt", "\202", "Wt",
    "Nt", "Jt", "R",
};

// Inscript, code "1304". Q and O stand twice, so the ten entries hold eight different texts, and
// an even draw over the entries would give those two twice as often as the rest.
const std::vector<std::string> kKeyrobicsInscript1304 = {
    "Q", "\210\207", "O", "et", "\210\347", "Mt", "Q", "Tt",
    "Kt", "O",
};

// Inscript, code "1401". Xt stands three times and bt twice among the 19 entries; removing the
// repeats would change the odds of an even draw.
const std::vector<std::string> kKeyrobicsInscript1401 = {
    "A", "B", "Ov", "m", "C", ".", "\210\342", "\210\356",
    "\357", "Yt", "f", "Xt", "lt", "\210\345", "bt", "dt",
    "Xt", "bt", "Xt",
};

// Inscript, any other code, and also the pool for a layout that is neither typewriter nor English.
// It is the first 18 entries of the "1401" pool twice over and one more Xt, 37 in all, of which
// five are Xt.
const std::vector<std::string> kKeyrobicsInscriptOther = {
    "A", "B", "Ov", "m", "C", ".", "\210\342", "\210\356",
    "\357", "Yt", "f", "Xt", "lt", "\210\345", "bt", "dt",
    "Xt", "bt", "A", "B", "Ov", "m", "C", ".",
    "\210\342", "\210\356", "\357", "Yt", "f", "Xt", "lt", "\210\345",
    "bt", "dt", "Xt", "bt", "Xt",
};

// Typewriter, code "0303". These texts must not go through InscriptLetters: it drops the bytes
// \360 to \376, which are whole keys here, so "\362" would come back empty.
const std::vector<std::string> kKeyrobicsTypewriter0303 = {
    "\362", "\367", "\371", "\350", "\345", ",", "\357",
};

// Typewriter, code "0504".
const std::vector<std::string> kKeyrobicsTypewriter0504 = {
    "\360", "\243", "\336", "\341", "\340", "\367", "\371", "\350",
};

// Typewriter, code "0803".
const std::vector<std::string> kKeyrobicsTypewriter0803 = {
    "\362", "\367", "\371", "\350", "\345", "\334", "\335", "\336",
    "\337", "\340", "\341", "\342", "\343", "\344", "\252",
};

// Typewriter, code "0905".
const std::vector<std::string> kKeyrobicsTypewriter0905 = {
    "\265", "\355", "\256", "\370", "\341", "\342", "\343", "\344",
    "\345",
};

// Typewriter, code "1104". \341 stands twice, so the 16 entries hold 15 different keys.
const std::vector<std::string> kKeyrobicsTypewriter1104 = {
    "\334", "\335", "\336", "\337", "\340", "\341", "\372", "\373",
    "\374", "\375", "\376", "\256", "\370", "\341", "\342", "\343",
};

// Typewriter, code "1201": the 16 entries of the "1104" pool, then the digits 1 to 9. The lists
// are separate, so a change to one does not reach the other.
const std::vector<std::string> kKeyrobicsTypewriter1201 = {
    "\334", "\335", "\336", "\337", "\340", "\341", "\372", "\373",
    "\374", "\375", "\376", "\256", "\370", "\341", "\342", "\343",
    "1", "2", "3", "4", "5", "6", "7", "8",
    "9",
};

// Typewriter, any other code. Unlike the "1201" pool, this one has the digit 0 as well.
const std::vector<std::string> kKeyrobicsTypewriterOther = {
    "\334", "\335", "\336", "\337", "\340", "\341", "\342", "\343",
    "\344", "\345", "\346", "\350", "\351", "\352", "\353", "\354",
    "\355", "\360", "\361", "\362", "\363", "\364", "\365", "\367",
    "\371", "\370", "1", "2", "3", "4", "5", "6",
    "7", "8", "9", "0", "\357",
};

// English, code "0203".
const std::vector<std::string> kKeyrobicsEnglish0203 = {
    "a", "s", "d", "f", "j", "k", "l", ";",
    "u", "r",
};

// English, code "0503". g and h stand twice, so there are eight different keys in ten entries.
const std::vector<std::string> kKeyrobicsEnglish0503 = {
    "a", "s", "d", "f", "j", "g", "h", "h",
    "g", "r",
};

// English, code "0704".
const std::vector<std::string> kKeyrobicsEnglish0704 = {
    "a", "s", "d", "f", "j", "k", "l", ";",
    "n", "r", "u", "b", "y", "t", "m", "v",
};

// English, code "0902": the 16 keys of the "0704" pool, then c, o, w, p and q. A key added to that
// pool has to be added here by hand if both should have it.
const std::vector<std::string> kKeyrobicsEnglish0902 = {
    "a", "s", "d", "f", "j", "k", "l", ";",
    "n", "r", "u", "b", "y", "t", "m", "v",
    "c", "o", "w", "p", "q",
};

// English, any other code: 26 capitals, 26 small letters and the digits 1 to 8, 60 entries without
// a repeat. A capital and its small letter are separate texts.
const std::vector<std::string> kKeyrobicsEnglishOther = {
    "A", "B", "C", "D", "E", "F", "G", "H",
    "I", "J", "K", "L", "M", "N", "O", "P",
    "Q", "R", "S", "T", "U", "V", "W", "X",
    "Y", "Z", "a", "s", "d", "f", "g", "h",
    "j", "k", "l", "q", "w", "e", "r", "t",
    "y", "u", "i", "o", "p", "z", "x", "c",
    "v", "b", "n", "m", "1", "2", "3", "4",
    "5", "6", "7", "8",
};

// The blocked columns of rows 1 to 12.
const std::vector<int> kBlockedColumns[12] = {
    {3, 4, 8, 9, 10, 14},
    {3, 4, 8, 9, 14},
    {4, 14},
    {11},
    {3, 6, 11, 12, 13},
    {5, 6, 7, 11},
    {1, 2, 3, 14},
    {4, 7, 14},
    {6, 7, 10, 11, 14},
    {7},
    {14},
    {1, 2, 3, 11, 14},
};

}  // namespace

// A code with a pool of its own wins over numPadRun; the flag matters only once no code has
// matched. A layout that is none of the three goes straight to the keypad pools, whatever the
// flags say. The result refers to a constant table, so a caller may keep the reference but must
// copy the vector to alter it.
const std::vector<std::string>& InvaderPool(int16_t layout, const std::string& code, bool splCharRun,
                                            bool numPadRun) {
  if (layout == kLayoutInscript) {
    static const std::pair<const char*, const std::vector<std::string>*> kCodes[] = {
        {"0104", &kInvaderInscript0104}, {"0204", &kInvaderInscript0204}, {"0305", &kInvaderInscript0305},
        {"0405", &kInvaderInscript0405}, {"0503", &kInvaderInscript0503}, {"0605", &kInvaderInscript0605},
        {"0705", &kInvaderInscript0705}, {"0805", &kInvaderInscript0805}, {"1003", &kInvaderInscript1003},
        {"1105", &kInvaderInscript1105}};
    // "0205" is kept out of kCodes because it has two pools, and splCharRun decides between them.
    // For other codes on this layout the flag has no effect.
    if (code == "0205") return splCharRun ? kInvaderInscript0205Spl : kInvaderInscript0205;
    for (const auto& [c, pool] : kCodes)
      if (code == c) return *pool;
    // With numPadRun set, control leaves the branch here and reaches the keypad codes at the end.
    if (!numPadRun) return kInvaderInscriptOther;
  } else if (layout == kLayoutTypewriter) {
    static const std::pair<const char*, const std::vector<std::string>*> kCodes[] = {
        {"0104", &kInvaderTypewriter0104}, {"0404", &kInvaderTypewriter0404}, {"0603", &kInvaderTypewriter0603},
        {"0703", &kInvaderTypewriter0703}};
    if (code == "0205") return splCharRun ? kInvaderTypewriter0205Spl : kInvaderTypewriter0205;
    for (const auto& [c, pool] : kCodes)
      if (code == c) return *pool;
    if (!numPadRun) return kInvaderTypewriterOther;
  } else if (layout == kLayoutEnglish) {
    // "1002" and "1201" share one pool, so an edit to it changes both.
    static const std::pair<const char*, const std::vector<std::string>*> kCodes[] = {
        {"0104", &kInvaderEnglish0104}, {"0303", &kInvaderEnglish0303}, {"0602", &kInvaderEnglish0602},
        {"0802", &kInvaderEnglish0802}, {"1002", &kInvaderEnglish1002}, {"1201", &kInvaderEnglish1002}};
    for (const auto& [c, pool] : kCodes)
      if (code == c) return *pool;
    // Tested before numPadRun, so special characters win when both flags are set. With code "2"
    // and both flags true, English gives kInvaderEnglishSpl, while Inscript gives kInvaderKeypad2.
    if (splCharRun) return kInvaderEnglishSpl;
    if (!numPadRun) return kInvaderEnglishOther;
  }
  if (code == "1") return kInvaderKeypad1;
  if (code == "2") return kInvaderKeypad2;
  // Code "3" and any code not known above end here, so the function has a pool for every input.
  return kInvaderKeypad3;
}

// Compares the whole text, not its beginning, so the order of kVowelSigns does not matter and
// "t\347" is never taken for "t". Both "\344" and "\344\362" give "\210\344". Text that is not in
// the table, a full vowel or an empty string included, comes back unchanged.
std::string FullVowel(const std::string& typed) {
  for (const auto& [sign, vowel] : kVowelSigns)
    if (typed == sign) return vowel;
  return typed;
}

// Each table ends with an entry whose code is null and whose pool is the layout's fallback. New
// codes must go before that entry: the search stops there, and without it the loop would run past
// the end of the array.
const std::vector<std::string>& KeyrobicsPool(int16_t layout, const std::string& code) {
  using Pools = std::pair<const char*, const std::vector<std::string>*>;
  static const Pools kInscript[] = {{"0402", &kKeyrobicsInscript0402}, {"0505", &kKeyrobicsInscript0505},
                                    {"0605", &kKeyrobicsInscript0605}, {"0905", &kKeyrobicsInscript0905},
                                    {"1304", &kKeyrobicsInscript1304}, {"1401", &kKeyrobicsInscript1401},
                                    {nullptr, &kKeyrobicsInscriptOther}};
  static const Pools kTypewriter[] = {{"0303", &kKeyrobicsTypewriter0303}, {"0504", &kKeyrobicsTypewriter0504},
                                      {"0803", &kKeyrobicsTypewriter0803}, {"0905", &kKeyrobicsTypewriter0905},
                                      {"1104", &kKeyrobicsTypewriter1104}, {"1201", &kKeyrobicsTypewriter1201},
                                      {nullptr, &kKeyrobicsTypewriterOther}};
  static const Pools kEnglish[] = {{"0203", &kKeyrobicsEnglish0203}, {"0503", &kKeyrobicsEnglish0503},
                                   {"0704", &kKeyrobicsEnglish0704}, {"0902", &kKeyrobicsEnglish0902},
                                   {nullptr, &kKeyrobicsEnglishOther}};
  // The three arrays differ in length, so only a pointer to the first entry is kept and the null
  // code marks the end.
  const Pools* pools = layout == kLayoutTypewriter ? kTypewriter : layout == kLayoutEnglish ? kEnglish : kInscript;
  // The null test must come first, because comparing a std::string with a null pointer is
  // undefined.
  for (;; ++pools)
    if (!pools->first || code == pools->first) return *pools->second;
}

// Rows and columns count from 1, hence the row - 1. For example, row 4 lists only column 11, so
// (4, 11) is blocked and (4, 10) is not. A row or column outside the grid gives false, so false
// alone does not prove that a cell exists. kGridRows must not exceed the 12 rows of
// kBlockedColumns, or the index would pass its end.
bool IsBlockedCell(int row, int column) {
  if (row < 1 || row > kGridRows) return false;
  const std::vector<int>& columns = kBlockedColumns[row - 1];
  return std::find(columns.begin(), columns.end(), column) != columns.end();
}

// Adds up the lengths of the row lists: 6+5+2+1+5+4+4+3+5+1+1+5 = 42, which leaves 126 of the 168
// cells in a grid of 12 by 14. A column listed twice in a row would count twice here, though
// IsBlockedCell would answer the same, so the lists must stay free of repeats.
int BlockedCellCount() {
  int n = 0;
  for (const std::vector<int>& columns : kBlockedColumns) n += static_cast<int>(columns.size());
  return n;
}

}  // namespace vorpel
