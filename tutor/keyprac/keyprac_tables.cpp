/*
 * Keeps the key practice screen's fixed data in rows and answers lookups by course, layout,
 * exercise code or caption. An exercise is followed through the step rows by code: the next code
 * in one row is the one to look up for the following step, until a row selects a menu option and
 * ends. The completion rows are keyed by the code of an exercise's last part. Lookups scan rows in
 * order and do not change them. The step and completion lists are namespace-scope vectors, so no
 * lookup may run from another file's static initializers.
 */
#include "keyprac_tables.h"

namespace vorpel::keyprac {

namespace {

// Codes repeat from course to course (each has its own "0101"), so a row is found by course first
// and by code within it.
struct CourseOpenings {
  Course course;
  std::vector<OpeningCaptions> rows;
};

const std::vector<CourseOpenings>& Openings() {
  // The vector is built on the first call and not deleted, so pointers that FindOpening gives out
  // stay valid to the end of the program. One caption is written as two literals, "\x88\xE1" "f",
  // because a hex escape takes in all the hex digits that follow it: joined, the f would become
  // part of the number.
  static const std::vector<CourseOpenings>* table = new std::vector<CourseOpenings>{
{Course::kInscript, {
    {"0101", {"\x88t\xE7", "\x88\xE7", "\x88\xE1", "u\x88"}},
    {"0101a", {"\x88\xE7", "\x88t\xE7", "\x88\xE7", "\x88t\xE7"}},
    {"0103", {"u\x88", "\x88\xE4", "u\x88", "\x88\xE4"}},
    {"0201", {"At\xE7", "E", "A", "B"}},
    {"0203", {"C", "a\xF2", "C", "a\xF2"}},
    {"0301", {"\x88v", "m", "\x88v", "m"}},
    {"0401", {".", "\x88\xE2", ".", "\x88\xE2"}},
    {"0403", {"\x88\xEE", "\xEF", "\x88\xEE", "\xEF"}},
    {"0501", {"\x88t", "It", "\x88t", "It"}},
    {"0601", {"dt", ",", "dt", ","}},
    {"0603", {"St", "kt", "St", "kt"}},
    {"0701", {"lt", "Xt", "bt", "\x88\xE5 "}},
    {"0703", {"jt", "jt", "jt", "jt"}},
    {"0801", {"gt", "it", "gt", "it"}},
    {"0901", {"V", "\x88\xE8", "V", "\x88\xE8"}},
    {"0903", {"\x82", "Jt", "Wt", "Nt"}},
    {"1001", {"Mt", "\x88t\xE8", "Mt", "\x88t\xE8"}},
    {"1004", {"At\xE8", "E\xE7", "At", "B\xE3"}},
    {"1101", {"Q", "\x88\x87", "O", "et"}},
    {"1103", {"At\xE9", "P", "At\xE9", "P"}},
    {"1201", {"\xD2t", "ot", "\xC7t", "\xC3t"}},
    {"1203", {"E\xE9", "\x88\xE9", "\x88\xE1" "f", "f\xE1"}},
    {"1301", {"f", "8", "f", "8"}},
}},
{Course::kTypewriter, {
    {"0101", {"\xF2", "\xF7", "\xF9", "\xE8"}},
    {"0101a", {"\xF7", "\xF2", "\xF7", "\xF2"}},
    {"0103", {"\xE8", "\xEA", "\xE8", "\xEA"}},
    {"0201", {"\xEC", ",", ",", "\xEC"}},
    {"0301", {"\xF9", "\xEF", "\xF9", "\xEF"}},
    {"0304", {"\xB6", "\xEE", "\xEE", "\xB6"}},
    {"0401", {"\xE8", "\xF0", "\xE8", "\xF0"}},
    {"0501", {"\xF1", "\xDE", "\xDE", "\xF1"}},
    {"0503", {"\xBF", "\xF0", "\xF0", "\xBF"}},
    {"0601", {"\xEE", "\xDC", "\xDC", "\xEE"}},
    {"0604", {"\xEE", "\xF4", "\xF4", "\xEE"}},
    {"0701", {"\xEE", "\xAB", "\xAB", "\xEE"}},
    {"0704", {"\xDD", "\xDC", "\xDC", "\xDD"}},
    {"0801", {"\xEC", "\xAE", "\xAE", "\xEC"}},
    {"0901", {"\xF2", "\xB5", "\xB5", "\xF2"}},
    {"0903", {"\xDC", "\xFA", "\xFA", "\xDC"}},
    {"1001", {"\xE8", "\xE9", "\xE8", "\xE9"}},
    {"1003", {"'", " \xA4 ", " \xA4 ", " ' "}},
    {"1101", {"\xEE", "8", "\xEE", "8"}},
}},
{Course::kEnglish, {
    {"0101", {"a", "s", "d", "f"}},
    {"0101a", {"s", "a", "s", "a"}},
    {"0103", {"d", "e", "d", "e"}},
    {"0201", {"f", "r", "f", "r"}},
    {"0301", {"f", "g", "f", "g"}},
    {"0401", {"k", ",", ",", "k"}},
    {"0403", {"J", "j", "j", "J"}},
    {"0501", {"j", "m", "m", "j"}},
    {"0601", {"j", "y", "y", "j"}},
    {"0701", {"j", "n", "n", "j"}},
    {"0801", {"l", "o", "o", "l"}},
    {"0901", {"a", "q", "q", "a"}},
    {"1001", {"l", ".", ".", "l"}},
    {"1101", {"j", "8", "8", "j"}},
    {"1101a", {"s", "3", "l", "0"}},
}},
{Course::kInscriptSpecial, {
    {"0101", {"\xED", ";", ";", "\xED"}},
    {"0103", {"?", "?", "\xDC", "?"}},
    {"0201", {"'", "'", ";", "'"}},
    {"0203", {"+", "+", "\xDE", "+"}},
    {"0301", {"\xF1", "(", "(", "\xF1"}},
    {"0303", {"\xDC", "@", "\xDC", "@"}},
    {"0401", {"{", "{", "\xEF", "\xEF"}},
    {"0403", {"\xE0", "#", "#", "\xE0"}},
}},
{Course::kTypewriterSpecial, {
    {"0101", {"\xF2", "*", "*", "\xF2"}},
    {"0103", {"\xD4", "\xD4", "\xE9", "\xE9"}},
    {"0201", {"\xF1", "(", "(", "\xF1"}},
    {"0301", {"+", "+", "\xE9", "\xE9"}},
    {"0401", {"?", "?", "\xDC", "?"}},
}},
{Course::kEnglishSpecial, {
    {"0101", {"p", ";", ";", "p"}},
    {"0103", {"?", "?", "a", "?"}},
    {"0201", {"'", "'", ";", "'"}},
    {"0203", {"+", "+", "s", "+"}},
    {"0301", {"k", "(", "(", "k"}},
    {"0303", {"a", "@", "a", "@"}},
    {"0401", {"{", "{", ";", ";"}},
    {"0403", {"d", "#", "#", "d"}},
}},
{Course::kNumPad, {
    {"0101", {"4", "7", "4", "7"}},
    {"0103", {"1", "4", "2", "5"}},
    {"0201", {"4", "5", "6", "+"}},
    {"0203", {"5", "8", "/", "8"}},
}},
  };
  return *table;
}

// Indexed by the layout number, so the three lists must keep their order. In the first list "0101"
// leads to "0101a" in key-panel mode, that to "0101b" in sequence mode, and "0101b" selects option
// 1 and ends. A next code therefore needs a row of its own, or Next has no step there. "0304" in
// the second list is the one row that selects an option, 5, and still goes on.
const std::vector<NextStep> kNextSteps[3] = {
    {
    {"0101", NextAction::kKeyPanels, "0101a", 0},
    {"0101a", NextAction::kSequence, "0101b", 0},
    {"0101b", NextAction::kOption, "", 1},
    {"0103", NextAction::kSequence, "0103a", 0},
    {"0103a", NextAction::kOption, "", 3},
    {"0201", NextAction::kSequence, "0201a", 0},
    {"0201a", NextAction::kOption, "", 2},
    {"0203", NextAction::kSequence, "0203a", 0},
    {"0203a", NextAction::kOption, "", 4},
    {"0301", NextAction::kSequence, "0301a", 0},
    {"0301a", NextAction::kOption, "", 2},
    {"0401", NextAction::kSequence, "0401a", 0},
    {"0401a", NextAction::kOption, "", 2},
    {"0403", NextAction::kSequence, "0403a", 0},
    {"0403a", NextAction::kOption, "", 4},
    {"0501", NextAction::kSequence, "0501a", 0},
    {"0501a", NextAction::kOption, "", 2},
    {"0601", NextAction::kSequence, "0601a", 0},
    {"0601a", NextAction::kOption, "", 2},
    {"0603", NextAction::kSequence, "0603a", 0},
    {"0603a", NextAction::kOption, "", 4},
    {"0701", NextAction::kSequence, "0701a", 0},
    {"0701a", NextAction::kOption, "", 2},
    {"0703", NextAction::kSequence, "0703a", 0},
    {"0703a", NextAction::kOption, "", 4},
    {"0801", NextAction::kSequence, "0801a", 0},
    {"0801a", NextAction::kOption, "", 2},
    {"0901", NextAction::kSequence, "0901a", 0},
    {"0901a", NextAction::kOption, "", 2},
    {"0903", NextAction::kSequence, "0903a", 0},
    {"0903a", NextAction::kOption, "", 4},
    {"1001", NextAction::kSequence, "1001a", 0},
    {"1001a", NextAction::kOption, "", 2},
    {"1004", NextAction::kSequence, "1004a", 0},
    {"1004a", NextAction::kOption, "", 5},
    {"1101", NextAction::kSequence, "1101a", 0},
    {"1101a", NextAction::kOption, "", 2},
    {"1101b", NextAction::kOption, "", 2},
    {"1103", NextAction::kSequence, "1103a", 0},
    {"1103a", NextAction::kOption, "", 4},
    {"1201", NextAction::kSequence, "1201a", 0},
    {"1201a", NextAction::kOption, "", 2},
    {"1203", NextAction::kSequence, "1203a", 0},
    {"1203a", NextAction::kOption, "", 4},
    {"1301", NextAction::kKeyPanels, "1301a", 0},
    {"1301a", NextAction::kSequence, "1301b", 0},
    {"1301b", NextAction::kOption, "", 2},
    },
    {
    {"0101", NextAction::kKeyPanels, "0101a", 0},
    {"0101a", NextAction::kSequence, "0101b", 0},
    {"0101b", NextAction::kOption, "", 1},
    {"0103", NextAction::kSequence, "0103a", 0},
    {"0103a", NextAction::kOption, "", 3},
    {"0201", NextAction::kSequence, "0201a", 0},
    {"0201a", NextAction::kOption, "", 2},
    {"0301", NextAction::kSequence, "0301a", 0},
    {"0301a", NextAction::kOption, "", 2},
    {"0304", NextAction::kOptionThenSequence, "0304a", 5},
    {"0304a", NextAction::kOption, "", 5},
    {"0401", NextAction::kSequence, "0401a", 0},
    {"0401a", NextAction::kOption, "", 2},
    {"0403", NextAction::kSequence, "0403a", 0},
    {"0403a", NextAction::kOption, "", 4},
    {"0501", NextAction::kSequence, "0501a", 0},
    {"0501a", NextAction::kOption, "", 2},
    {"0503", NextAction::kSequence, "0503a", 0},
    {"0503a", NextAction::kOption, "", 4},
    {"0601", NextAction::kSequence, "0601a", 0},
    {"0601a", NextAction::kOption, "", 2},
    {"0604", NextAction::kSequence, "0604a", 0},
    {"0604a", NextAction::kOption, "", 5},
    {"0701", NextAction::kSequence, "0701a", 0},
    {"0701a", NextAction::kOption, "", 2},
    {"0704", NextAction::kOption, "", 5},
    {"0801", NextAction::kSequence, "0801a", 0},
    {"0801a", NextAction::kOption, "", 2},
    {"0901", NextAction::kSequence, "0901a", 0},
    {"0901a", NextAction::kOption, "", 2},
    {"0903", NextAction::kSequence, "0903a", 0},
    {"0903a", NextAction::kOption, "", 4},
    {"1001", NextAction::kSequence, "1001a", 0},
    {"1001a", NextAction::kOption, "", 2},
    {"1003", NextAction::kOption, "", 4},
    {"1004", NextAction::kOption, "", 5},
    {"1101", NextAction::kKeyPanels, "1101a", 0},
    {"1101a", NextAction::kSequence, "1101b", 0},
    {"1103", NextAction::kKeyPanels, "1103a", 0},
        // Next leads to these two steps but has no way on from them: like
        // the other last steps, they select the lesson's next entry and close.
        {"1101b", NextAction::kOption, "", 2},
        {"1103a", NextAction::kOption, "", 4},
    },
    {
    {"0101", NextAction::kKeyPanels, "0101a", 0},
    {"0101a", NextAction::kSequence, "0101b", 0},
    {"0101b", NextAction::kOption, "", 1},
    {"0103", NextAction::kSequence, "0103a", 0},
    {"0103a", NextAction::kOption, "", 3},
    {"0201", NextAction::kSequence, "0201a", 0},
    {"0201a", NextAction::kOption, "", 2},
    {"0301", NextAction::kSequence, "0301a", 0},
    {"0301a", NextAction::kOption, "", 2},
    {"0401", NextAction::kSequence, "0401a", 0},
    {"0401a", NextAction::kOption, "", 2},
    {"0403", NextAction::kSequence, "0403a", 0},
    {"0403a", NextAction::kOption, "", 4},
    {"0501", NextAction::kSequence, "0501a", 0},
    {"0501a", NextAction::kOption, "", 2},
    {"0601", NextAction::kSequence, "0601a", 0},
    {"0601a", NextAction::kOption, "", 2},
    {"0701", NextAction::kSequence, "0701a", 0},
    {"0701a", NextAction::kOption, "", 2},
    {"0801", NextAction::kSequence, "0801a", 0},
    {"0801a", NextAction::kOption, "", 2},
    {"0901", NextAction::kSequence, "0901a", 0},
    {"0901a", NextAction::kOption, "", 2},
    {"1001", NextAction::kSequence, "1001a", 0},
    {"1001a", NextAction::kOption, "", 2},
    {"1101", NextAction::kKeyPanels, "1101a", 0},
    {"1101a", NextAction::kSequence, "1101b", 0},
    {"1101b", NextAction::kOption, "", 2},
    },
};

// Inscript: the sequence part of an exercise marks the slot the lesson menu
// ticks that exercise from. Where the rows gave a slot that the menu reads
// for another exercise (0203a, 0403a, 0703a, 1004a, 1103a, 1203a), or none
// that it reads at all (1201a), the exercise's own slot is marked instead;
// 1201a and 1301b, which end exercises 12.1 and 13.1, mark slots 77 and 79,
// after those the course uses (their drills gave slots of lesson 11).
// 1101a marks 58 before its 59: the menu ticks 1101 from 57, 58 and 59, and
// the exercise has two parts.
const std::vector<Completion> kMainCompletions[3] = {
    {
    {"0101b", 3, 1, 1},
    {"0103a", 6, 3, 1},
    {"0201a", 9, 2, 2},
    {"0203a", 11, 4, 2},
    {"0301a", 14, 2, 3},
    {"0401a", 19, 2, 4},
    {"0403a", 21, 4, 4},
    {"0501a", 24, 2, 5},
    {"0601a", 29, 2, 6},
    {"0603a", 32, 4, 6},
    {"0701a", 35, 2, 7},
    {"0703a", 37, 4, 7},
    {"0801a", 41, 2, 8},
    {"0901a", 46, 2, 9},
    {"0903a", 49, 4, 9},
    {"1001a", 53, 2, 10},
    {"1004a", 55, 5, 10},
    {"1101a", 59, 2, 11, 58},
    {"1103a", 61, 4, 11},
    {"1201a", 77, 2, 12},
    {"1203a", 64, 4, 12},
    {"1301b", 79, 2, 13},
    },
    {
    {"0101b", 3, 1, 1},
    {"0103a", 6, 3, 1},
    {"0201a", 9, 2, 2},
    {"0301a", 14, 2, 3},
    {"0304a", 65, 5, 3},
    {"0401a", 19, 2, 4},
    {"0501a", 24, 2, 5},
    {"0503a", 66, 4, 5},
    {"0601a", 29, 2, 6},
    {"0604a", 32, 5, 6},
    {"0701a", 35, 2, 7},
    {"0801a", 40, 2, 8},
    {"0901a", 45, 2, 9},
    {"0903a", 48, 4, 9},
    {"1001a", 51, 2, 10},
    {"1101b", 58, 2, 11},
    },
    {
    {"0101b", 3, 1, 1},
    {"0103a", 6, 3, 1},
    {"0201a", 9, 2, 2},
    {"0301a", 14, 2, 3},
    {"0401a", 19, 2, 4},
    {"0403a", 22, 4, 4},
    {"0501a", 26, 2, 5},
    {"0601a", 31, 2, 6},
    {"0701a", 36, 2, 7},
    {"0801a", 41, 2, 8},
    {"0901a", 46, 2, 9},
    {"1001a", 51, 2, 10},
    {"1101b", 57, 2, 11},
    },
};

// The rows leave earlierSlot at its default of 0. "0205" marks slot 11, selects option 6 and shows
// lesson 2 again. KeypadNextOption gives the same options for these codes, so a change here
// belongs there too.
const std::vector<Completion> kKeypadCompletions = {
    {"0105", 5, 5, 1},
    {"0205", 11, 6, 2},
};

// These slots lie between those of the list above: 2 and 4 come before 5, 8 and 10 before 11. The
// lesson is 0, but the options still agree with KeypadNextOption: "0202" gives 3 in both.
const std::vector<Completion> kKeypadSequenceCompletions = {
    {"0102", 2, 2, 0},
    {"0104", 4, 4, 0},
    {"0202", 8, 3, 0},
    {"0204", 10, 5, 0},
};

// One list per layout number. Slot and lesson are 0 throughout, so a row carries nothing but its
// option. Layout 1 has no "0203", "0303" or "0403"; in layouts 0 and 2 each of these gives option
// 4.
const std::vector<Completion> kSpecialCompletions[3] = {
    {
    {"0101", 0, 1, 0},
    {"0103", 0, 3, 0},
    {"0201", 0, 2, 0},
    {"0203", 0, 4, 0},
    {"0301", 0, 2, 0},
    {"0303", 0, 4, 0},
    {"0401", 0, 2, 0},
    {"0403", 0, 4, 0},
    },
    {
    {"0101", 0, 1, 0},
    {"0103", 0, 3, 0},
    {"0201", 0, 2, 0},
    {"0301", 0, 2, 0},
    {"0401", 0, 2, 0},
    },
    {
    {"0101", 0, 1, 0},
    {"0103", 0, 3, 0},
    {"0201", 0, 2, 0},
    {"0203", 0, 4, 0},
    {"0301", 0, 2, 0},
    {"0303", 0, 4, 0},
    {"0401", 0, 2, 0},
    {"0403", 0, 4, 0},
    },
};

// Compares the whole code, so "0101" does not match a row for "0101b". The first match wins, and
// an empty list gives null.
const Completion* Find(const std::vector<Completion>& rows, const std::string& code) {
  // The loop variable must be a reference: the address returned is that of the row in the vector,
  // and with a copy it would point at a local that is gone on return.
  for (const Completion& c : rows)
    if (code == c.code) return &c;
  return nullptr;
}

// The upper bound is the last index of kNextSteps, kMainCompletions and kSpecialCompletions, so
// callers test this before they index. The type is signed, so the lower bound matters too: -1 and
// 3 both fail.
bool ValidLayout(int16_t layout) { return layout >= 0 && layout <= 2; }

}  // namespace

// "0101" gives a, s, d, f for kEnglish but 4, 7, 4, 7 for kNumPad. A course without the code, such
// as kNumPad with "0105", gives null. The row belongs to the table, so the caller must not free
// it.
const OpeningCaptions* FindOpening(Course course, const std::string& code) {
  for (const CourseOpenings& c : Openings())
    if (c.course == course)
      for (const OpeningCaptions& row : c.rows)
        if (code == row.code) return &row;
  return nullptr;
}

// Answers for one step and keeps no place in the exercise: layout 1 with "0304" gives next code
// "0304a", which has to be looked up in its turn.
const NextStep* FindNextStep(int16_t layout, const std::string& code) {
  if (!ValidLayout(layout)) return nullptr;
  for (const NextStep& s : kNextSteps[layout])
    if (code == s.code) return &s;
  return nullptr;
}

// The option is not the exercise's number within its lesson: lesson 1 runs from option 1 to 5 but
// lesson 2 from 2 to 6, so "0101" gives 1 and "0201" gives 2. The rows borrow Completion as a pair
// of code and option; slot and lesson are not read.
int KeypadNextOption(const std::string& code) {
  static const Completion rows[] = {{"0101", 0, 1, 0}, {"0102", 0, 2, 0}, {"0103", 0, 3, 0}, {"0104", 0, 4, 0},
                                    {"0105", 0, 5, 0}, {"0201", 0, 2, 0}, {"0202", 0, 3, 0}, {"0203", 0, 4, 0},
                                    {"0204", 0, 5, 0}, {"0205", 0, 6, 0}};
  for (const Completion& c : rows)
    if (code == c.code) return c.option;
  return -1;
}

// Takes the option from the completion rows, so that Next and the end of the exercise agree.
// "0203" gives 4 in layout 0 and -1 in layout 1, which lacks that row; a layout out of range gives
// -1 as well.
int SpecialNextOption(int16_t layout, const std::string& code) {
  const Completion* c = FindSpecialCompletion(layout, code);
  return c ? c->option : -1;
}

// The rows are keyed by the closing part, not by the exercise's opening code: in layout 0 "0101"
// finds nothing, while "0101b" gives slot 3, option 1 and lesson 1.
const Completion* FindMainCompletion(int16_t layout, const std::string& code) {
  return ValidLayout(layout) ? Find(kMainCompletions[layout], code) : nullptr;
}

const Completion* FindKeypadCompletion(const std::string& code) { return Find(kKeypadCompletions, code); }

// Shares no code with FindKeypadCompletion: "0102" is found here and "0105" there, so the caller
// must ask the lookup that fits its mode.
const Completion* FindKeypadSequenceCompletion(const std::string& code) {
  return Find(kKeypadSequenceCompletions, code);
}

const Completion* FindSpecialCompletion(int16_t layout, const std::string& code) {
  return ValidLayout(layout) ? Find(kSpecialCompletions[layout], code) : nullptr;
}

// Gives the list by reference, without a copy. A layout out of range yields an empty list, so a
// loop over the result runs zero times.
const std::vector<Completion>& MainCompletions(int16_t layout) {
  // Static, because the function returns a reference and a local would be gone by the time the
  // caller used it.
  static const std::vector<Completion> none;
  return ValidLayout(layout) ? kMainCompletions[layout] : none;
}

// Several captions may lead to one key: "Ov" and "\x88v" both give r, so the table cannot be read
// backwards to a single caption. Captions are compared whole, so it does not matter that "At" (key
// E) begins "At\xE7" (key A). A key found must not be looked up again: "St" gives C, and C is
// itself a caption, for G.
const std::vector<CaptionKey>& InscriptKeyTable() {
  // The last two rows are the Enter and space captions of keyprac_texts.h. They map to themselves,
  // so a result can be longer than one character.
  static const std::vector<CaptionKey> table = {
    {"\x88t\xE7", "a"},
    {"it", "b"},
    {"dt", "c"},
    {"\x88\xE1", "d"},
    {"\x88t", "e"},
    {"u\x88", "f"},
    {"\x88\xE4", "g"},
    {"Yt", "h"},
    {"It", "i"},
    {"f", "j"},
    {"G\xF2", "k"},
    {"Tt", "l"},
    {"lt", "m"},
    {"gt", "n"},
    {"V", "o"},
    {"Mt", "p"},
    {"\x88t\xE8", "q"},
    {"Ov", "r"},
    {"\x88v", "r"},
    {"\x88\xE7", "s"},
    {"\x88\xE5", "t"},
    {"\x88\xE5 ", "t"},
    {"m", "u"},
    {"Xt", "v"},
    {"\x88\xE8", "w"},
    {"\x88\xE2", "x"},
    {"bt", "y"},
    {"f\xE1", "z"},
    {"At\xE7", "A"},
    {"St", "C"},
    {"A", "D"},
    {"At", "E"},
    {"B", "F"},
    {"C", "G"},
    {"a\xF2", "H"},
    {"Jt", "I"},
    {"Ht", "K"},
    {"Ut", "L"},
    {"jt", "M"},
    {"Wt", "O"},
    {"Nt", "P"},
    {"At\xE8", "Q"},
    {"B\xE3", "R"},
    {"E", "S"},
    {"D\xF2", "T"},
    {"\x82", "U"},
    {"E\xE7", "W"},
    {"\x88\xEE", "X"},
    {"ct", "Y"},
    {"E\xE9", "!"},
    {"P", "\""},
    {"\x88\xE1" "f", "#"},
    {"\xD2t", "%"},
    {"\xC7t", "&"},
    {"O", "'"},
    {"\xC3t", "*"},
    {"\x9F\xF2", "+"},
    {"et", "/"},
    {"L", ":"},
    {"Kt", ";"},
    {"kt", "<"},
    {"\x88\xE6", "="},
    {"\xEF", ">"},
    {"\x88\xE9", "@"},
    {"Q", "["},
    {"\x88t\xE9", "\\"},
    {"\x88\x87", "]"},
    {"ot", "^"},
    {"\x88t\xE3", "`"},
    {"R", "{"},
    {"At\xE9", "|"},
    {"-", "-"},
    {",", ","},
    {".", "."},
    {"0", "0"},
    {"1", "1"},
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"7", "7"},
    {"8", "8"},
    {"9", "9"},
    {"?", "?"},
    {")", ")"},
    {"(", "("},
    {"", ""},
    {"qtit\xE7jt", "qtit\xE7jt"},
    {"AXTtf L\xD9", "AXTtf L\xD9"},
  };
  return table;
}

// Many captions here are also the characters of other keys, so a caption may go through the table
// once only: "," gives ".", and "." looked up again would give "/". Likewise "%" is the caption of
// the # key, while the % key has the caption "\xA7".
const std::vector<CaptionKey>& TypewriterKeyTable() {
  // The Enter caption has no row here, unlike in the Inscript table; KeyOfCaption returns it
  // unchanged, so the result is the same.
  static const std::vector<CaptionKey> table = {
    {"\xF2", "a"},
    {"\xAA", "b"},
    {"\xE0", "c"},
    {"\xF9", "d"},
    {"\xEF", "e"},
    {"\xE8", "f"},
    {"\xF0", "g"},
    {"\xA3", "h"},
    {"\xAC", "i"},
    {"\xEE", "j"},
    {"\xF1", "k"},
    {"\xEC", "l"},
    {"\xDC", "m"},
    {"\xAB", "n"},
    {"\xAE", "o"},
    {"\xA4", "p"},
    {"\xB5", "q"},
    {"\xEA", "r"},
    {"\xF7", "s"},
    {"\xF5", "t"},
    {"\xF3", "u"},
    {"\xE2", "v"},
    {"\xF8", "w"},
    {"\xE5", "x"},
    {"\xF4", "y"},
    {"\xED", "z"},
    {"", "A"},
    {"\xFE", "B"},
    {"\xE1", "C"},
    {"\xC2", "D"},
    {"\xB8", "E"},
    {"\xB0", "F"},
    {"\xBF", "G"},
    {"\xF6", "H"},
    {"\xE4", "I"},
    {"\xB6", "J"},
    {"\xBA", "K"},
    {"\xB4", "L"},
    {"\xDD", "M"},
    {"\xC5", "N"},
    {"\xAF", "O"},
    {"\xA6", "P"},
    {"\xB2", "R"},
    {"\xC0", "S"},
    {"\xC3", "T"},
    {"\xBC", "U"},
    {"\xE3", "V"},
    {"\xC1", "W"},
    {"\xE6", "X"},
    {"\xBD", "Y"},
    {"\xFB", "Z"},
    {"\xFA", "!"},
    {"\xEB", "\""},
    {"%", "#"},
    {"\xFC", "$"},
    {"\xA7", "%"},
    {"\xE9", "'"},
    {"'", "*"},
    {"\xDE", ","},
    {"/", "-"},
    {",", "."},
    {".", "/"},
    {"\xA2", ";"},
    {"\xDF", "<"},
    {"?", ">"},
    {"_", "?"},
    {"\"", "@"},
    {"\xD4", "\\"},
    {"\xFD", "]"},
    {"\xA8", "^"},
    {"\xFF", "_"},
    {"\xE7", "`"},
    {"\xD5", "|"},
    {"*", "~"},
    {"0", "0"},
    {"1", "1"},
    {"2", "2"},
    {"3", "3"},
    {"4", "4"},
    {"5", "5"},
    {"6", "6"},
    {"7", "7"},
    {"8", "8"},
    {"9", "9"},
    {"=", "="},
    {")", ")"},
    {"(", "("},
    {"+", "+"},
    {" ", " "},
    {"AXTtf L\xD9", "AXTtf L\xD9"},
  };
  return table;
}

// Looks for an exact match, in which case counts: through the Inscript table "it" gives b and "It"
// gives i. Through the typewriter table "It" has no row and comes back as it went in.
std::string KeyOfCaption(const std::vector<CaptionKey>& table, const std::string& caption) {
  for (const CaptionKey& p : table)
    if (caption == p.caption) return p.key;
  // A caller cannot tell this miss from a key that is its own caption, such as "5"; both return
  // the caption.
  return caption;
}

}  // namespace vorpel::keyprac
