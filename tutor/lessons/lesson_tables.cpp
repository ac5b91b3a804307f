/*
 * Builds the tables behind the course menus: the main and the special-character course for three
 * layouts, and the keypad course. Fixed rows give the runs and progress slots; the Make functions
 * copy them and add titles, captions, moves and bounds in the language of the layout. The
 * accessors at the end build the finished tables on first use and hand out references to them from
 * then on. Ticked compares an exercise's slots with a learner's progress line. Hindi text is held
 * as bytes for a display font, so text and font have to be chosen together.
 */
#include "lesson_tables.h"

#include "display_font.h"
#include "program_state.h"
#include "special_words.h"
#include "typing_hints.h"

namespace vorpel::lessons {

namespace {

// Short names keep a table row on one line. In the tables below position carries meaning: row l is
// lesson l + 1, and the n-th entry of a row is exercise n. Names and Hindi captions are matched by
// that position, while run codes and English names have their numbers written out, so inserting an
// exercise means renumbering the ones after it by hand.
constexpr RunKind kKey = RunKind::kKeyPractice, kText = RunKind::kText, kHelp = RunKind::kHelp,
                  kInvader = RunKind::kInvader, kKeyrobics = RunKind::kKeyrobics;

// Each lesson's exercises in order: run, code, help page, "+" mark, the flags
// that tick it and, in English, the name. Inscript lessons 12 to 14 tick from
// the slots the typing screen records for their texts (63 to 71), one text a
// slot. Every Inscript exercise that can be finished is ticked from the slots
// its own ends mark, and a game, which has no end, from none: the course gave
// 2.4, 5.3 and 7.5 (games) the slots of the texts after them, 7.4 the slot of
// the key practice before it, 3.2 and 3.3 the slots of 3.1 and 3.2, 4.4 that
// of 4.3, and 8.3, 10.3, 11.4, 12.1, 12.5 and 13.1 none. Those exercises have
// slots from 72 on, after the ones the course uses, so a slot already in a
// learner's file still ticks what it ticked. Exercise 7.3 is ticked from 37,
// which its drill and its sequence part both mark: the course's drill slot for
// it (35) is the second slot of 7.1.
// Inscript
const std::vector<std::vector<Exercise>> kInscriptRuns = {
    {{kKey, "0101", 0, false, {1, 2, 3}},
     {kText, "0102", 0, false, {4}},
     {kKey, "0103", 0, false, {5, 6}},
     {kInvader, "0104", 0, false, {}},
     {kText, "0105", 0, false, {7}}},
    {{kKey, "0201", 0, false, {8, 9}},
     {kText, "0202", 0, false, {10}},
     {kKey, "0203", 0, false, {11}},
     {kInvader, "0204", 0, false, {}},
     {kText, "0204", 0, false, {12}}},
    {{kKey, "0301", 0, false, {13, 14}},
     {kText, "0302", 0, false, {72}},
     {kHelp, "0303", 1, false, {15}},
     {kText, "0304", 0, false, {16}},
     {kInvader, "0305", 0, false, {17}}},
    {{kKey, "0401", 0, false, {18, 19}},
     {kKeyrobics, "0402", 0, false, {20}},
     {kKey, "0403", 0, false, {21}},
     {kText, "0404", 0, false, {73}},
     {kInvader, "0405", 0, false, {}}},
    {{kKey, "0501", 0, false, {23, 24}},
     {kHelp, "0502a", 2, false, {25}},
     {kInvader, "0503", 0, false, {}},
     {kText, "0504", 0, false, {26}},
     {kKeyrobics, "0505", 0, false, {27}}},
    {{kKey, "0601", 0, false, {28, 29}},
     {kText, "0602", 0, false, {30}},
     {kKey, "0603", 0, false, {31, 32}},
     {kText, "0604", 0, false, {33}},
     {kKeyrobics, "0605", 0, false, {}}},
    {{kKey, "0701", 0, false, {34, 35}},
     {kText, "0702", 0, false, {36}},
     {kKey, "0703", 0, false, {37}},
     {kText, "0704", 0, false, {39}},
     {kInvader, "0705", 0, false, {}}},
    {{kKey, "0801", 0, false, {40, 41}},
     {kText, "0802", 0, false, {42}},
     {kHelp, "0803", 3, false, {74}},
     {kText, "0804", 0, false, {43}},
     {kInvader, "0805", 0, false, {44}}},
    {{kKey, "0901", 0, false, {45, 46}},
     {kText, "0902", 0, false, {47}},
     {kKey, "0903", 0, false, {48, 49}},
     {kText, "0904", 0, false, {50}},
     {kKeyrobics, "0905", 0, false, {51}}},
    {{kKey, "1001", 0, false, {52, 53}},
     {kHelp, "1002", 4, false, {54}},
     {kText, "1003", 0, false, {75}},
     {kKey, "1004", 0, false, {55}},
     {kText, "1005", 0, false, {56}}},
    {{kKey, "1101", 0, false, {57, 58, 59}},
     {kText, "1102", 0, false, {60}},
     {kKey, "1103", 0, false, {61}},
     {kText, "1104", 0, false, {76}},
     {kInvader, "1105", 0, false, {62}}},
    {{kKey, "1201", 0, false, {77}},
     {kText, "1202", 0, false, {63}},
     {kKey, "1203", 0, false, {64}},
     {kHelp, "1204", 5, false, {65}},
     {kText, "1205", 0, false, {78}}},
    {{kKey, "1301", 0, false, {79}},
     {kText, "1302", 0, false, {66}},
     {kText, "1303", 0, false, {67}},
     {kKeyrobics, "1304", 0, false, {}},
     {kText, "1305", 0, false, {68}}},
    {{kKeyrobics, "1401", 0, false, {}},
     {kText, "1402", 0, false, {69}},
     {kText, "1403", 0, false, {70}},
     {kText, "1404", 0, false, {71}}},
};
// Typewriter
const std::vector<std::vector<Exercise>> kTypewriterRuns = {
    {{kKey, "0101", 0, false, {1, 2, 3}},
     {kText, "0102", 0, false, {4}},
     {kKey, "0103", 0, false, {5, 6}},
     {kInvader, "0104", 0, true, {}},
     {kText, "0105", 0, false, {7}}},
    {{kKey, "0201", 0, false, {8, 9}},
     {kText, "0202", 0, false, {10}},
     {kHelp, "0203", 5, false, {11}},
     {kText, "0204", 0, false, {12}},
     {kInvader, "0205", 0, true, {}}},
    {{kKey, "0301", 0, false, {13, 14}},
     {kText, "0302", 0, false, {15}},
     {kKeyrobics, "0303", 0, true, {}},
     {kKey, "0304", 0, false, {16, 65}},
     {kText, "0305", 0, false, {17}}},
    {{kKey, "0401", 0, false, {18, 19}},
     {kText, "0402", 0, false, {20}},
     {kText, "0403", 0, false, {21}},
     {kInvader, "0404", 0, true, {}},
     {kText, "0405", 0, false, {22}}},
    {{kKey, "0501", 0, false, {23, 24}},
     {kText, "0502", 0, false, {25}},
     {kKey, "0503", 0, false, {26}},
     {kKeyrobics, "0504", 0, true, {}},
     {kText, "0505", 0, false, {27}}},
    {{kKey, "0601", 0, false, {28, 29}},
     {kText, "0602", 0, false, {30}},
     {kInvader, "0603", 0, true, {}},
     {kKey, "0604", 0, false, {31, 32}},
     {kText, "0605", 0, false, {33}}},
    {{kKey, "0701", 0, false, {34, 35}},
     {kText, "0702", 0, false, {36}},
     {kInvader, "0703", 0, true, {}},
     {kKey, "0704", 0, false, {37}},
     {kText, "0705", 0, false, {38}}},
    {{kKey, "0801", 0, false, {39, 40}},
     {kText, "0802", 0, false, {41}},
     {kKeyrobics, "0803", 0, true, {}},
     {kHelp, "0804", 6, false, {42}},
     {kText, "0805", 0, false, {43}}},
    {{kKey, "0901", 0, false, {44, 45}},
     {kText, "0902", 0, false, {46}},
     {kKey, "0903", 0, false, {47, 48}},
     {kText, "0904", 0, false, {49}},
     {kKeyrobics, "0905", 0, true, {}}},
    {{kKey, "1001", 0, false, {50, 51}},
     {kText, "1002", 0, false, {52}},
     {kKey, "1003", 0, false, {53}},
     {kHelp, "1004", 7, false, {54}},
     {kText, "1005", 0, false, {55}}},
    {{kKey, "1101", 0, false, {56, 57, 58}},
     {kText, "1102", 0, false, {59}},
     {kText, "1103", 0, false, {60}},
     {kKeyrobics, "1104", 0, true, {}},
     {kText, "1105", 0, false, {61}}},
    {{kKeyrobics, "1201", 0, true, {}},
     {kText, "1202", 0, false, {62}},
     {kText, "1203", 0, false, {63}},
     {kText, "1204", 0, false, {64}}},
};
// English
const std::vector<std::vector<Exercise>> kEnglishRuns = {
    {{kKey, "0101", 0, false, {1, 2, 3}, "1.1 Basics, home row"},
     {kText, "0102", 0, false, {4}, "1.2 Word drill"},
     {kKey, "0103", 0, false, {5, 6}, "1.3 Extension row"},
     {kInvader, "0104", 0, false, {}, "1.4 Invader game"},
     {kText, "0105", 0, false, {7}, "1.5 Sentence drill"}},
    {{kKey, "0201", 0, false, {8, 9}, "2.1 Newkeys r,u"},
     {kText, "0202", 0, false, {10}, "2.2 Sentence drill"},
     {kKeyrobics, "0203", 0, false, {}, "2.3 Keyrobics Game"},
     {kText, "0204", 0, false, {11}, "2.4 Paragraph drill I"},
     {kText, "0205", 0, false, {12}, "2.5 Paragraph drill II"}},
    {{kKey, "0301", 0, false, {13, 14}, "3.1 Newkeys g,h"},
     {kText, "0302", 0, false, {15}, "3.2 Sentence drill"},
     {kInvader, "0303", 0, false, {}, "3.3 Invader Game"},
     {kText, "0304", 0, false, {16}, "3.4 Paragraph drill I"},
     {kText, "0305", 0, false, {17}, "3.5 Paragraph drill II"}},
    {{kKey, "0401", 0, false, {18, 19}, "4.1 Newkeys c ,"},
     {kText, "0402", 0, false, {20}, "4.2 Word drill"},
     {kKey, "0403", 0, false, {21, 22}, "4.3 Newkeys capitals"},
     {kText, "0404", 0, false, {23}, "4.4 Sentence drill"},
     {kText, "0405", 0, false, {24}, "4.5 Paragraph drill"}},
    {{kKey, "0501", 0, false, {25, 26}, "5.1 Newkeys m,v"},
     {kText, "0502", 0, false, {27}, "5.2 Sentence drill"},
     {kKeyrobics, "0503", 0, true, {}, "5.3 Keyrobics Game"},
     {kText, "0504", 0, false, {28}, "5.4 Paragraph drill I"},
     {kText, "0505", 0, false, {29}, "5.5 Paragraph drill II"}},
    {{kKey, "0601", 0, false, {30, 31}, "6.1 Newkeys y,t"},
     {kInvader, "0602", 0, false, {}, "6.2 Invader Game"},
     {kText, "0603", 0, false, {32}, "6.3 Sentence drill"},
     {kText, "0604", 0, false, {33}, "6.4 Paragraph drill I"},
     {kText, "0605", 0, false, {34}, "6.5 Paragraph drill II"}},
    {{kKey, "0701", 0, false, {35, 36}, "7.1 Newkeys n,b"},
     {kText, "0702", 0, false, {37}, "7.2 Sentence drill"},
     {kText, "0703", 0, false, {38}, "7.3 Paragraph drill I"},
     {kKeyrobics, "0704", 0, true, {}, "7.4 Keyrobics Game"},
     {kText, "0705", 0, false, {39}, "7.5 Paragraph drill II"}},
    {{kKey, "0801", 0, false, {40, 41}, "8.1 Newkeys o,w"},
     {kInvader, "0802", 0, false, {}, "8.2 Invader Game"},
     {kText, "0803", 0, false, {42}, "8.3 Sentence drill"},
     {kText, "0804", 0, false, {43}, "8.4 Paragraph drill I"},
     {kText, "0805", 0, false, {44}, "8.5 Paragraph drill II"}},
    {{kKey, "0901", 0, false, {45, 46}, "9.1 Newkeys p,q,z"},
     {kKeyrobics, "0902", 0, true, {}, "9.2 Keyrobics Game"},
     {kText, "0903", 0, false, {47}, "9.3 Sentence drill"},
     {kText, "0904", 0, false, {48}, "9.4 Paragraph drill I"},
     {kText, "0905", 0, false, {49}, "9.5 Paragraph drill II"}},
    {{kKey, "1001", 0, false, {50, 51}, "10.1 Newkeys x ."},
     {kInvader, "1002", 0, false, {}, "10.2 Invader Game"},
     {kText, "1003", 0, false, {52}, "10.3 Sentence drill"},
     {kText, "1004", 0, false, {53}, "10.4 Paragraph drill I"},
     {kText, "1005", 0, false, {54}, "10.5 Paragraph drill II"}},
    {{kKey, "1101", 0, false, {55, 56, 57}, "11.1 Newkeys 0-9"},
     {kText, "1102", 0, false, {58}, "11.2 Sentence drill"},
     {kText, "1103", 0, false, {59}, "11.3 Special Characters"},
     {kText, "1104", 0, false, {60}, "11.4 Sentence drill"},
     {kText, "1105", 0, false, {61}, "11.5 Paragraph drill"}},
    {{kInvader, "1201", 0, false, {}, "12.1 Invader Game"},
     {kText, "1202", 0, false, {62}, "12.2 Typing Test"},
     {kKeyrobics, "1203", 0, true, {}, "12.3 Keyrobic Game"},
     {kText, "1204", 0, false, {63}, "12.4 Typing Test"}},
};

// Lesson 1 of the Inscript course: title, then the names of exercises 1.1 to 1.5.
const char* const kInscriptLesson1[6] = {"\x62\x74\x76\x4B\x74\x20\x47\xE7\xF2\x20\x59\x74\xE2\x75\xC6\xF2\x2C\x20\x88\xE4\x20\x59\x74\x20\x4B\x74\x74\x62\x74\x76\x65\x74\x74\xE2",
    "\x64\x74\xE5\x67\x74\x20\x75\x6A\x74\xC7\x74\x74\x2C\x20\x62\x74\x76\x4B\x74\x20\x47\xE7\xF2\x20\x59\x74\xE2\x75\xC6\xF2",
    "\x6A\x74\x62\x56\x74\xEA\x20\x47\xF2\x74\x20\x41\x63\x65\x74\x74\x6C\x74",
    "\x58\x74\x42\xE3\x20\x4B\x74\x74\x62\x74\x76\x65\x74\x74\xE2\x20\x88\xE4\x20\x59\x74",
    "\x6D\x64\x74\x67\x74\x74\x69\x74\x66\x20\x48\x74\xE7\x67\x74",
    "\x6A\x74\x62\x56\x74\xEA\x20\x47\xF2\x74\x20\x41\x63\x65\x74\x74\x6C\x74"};
// Inscript (0): the digits of n, then bytes 2F 31 34 20 59 74 74 50 | bytes 75 59 74 4C 67 74 74 20 59 74 74 50 | bytes 41 49 74 67 74 74 20 59 74 74 50 | bytes 6C 74 64 74 74 59 54 74
// Typewriter (1): the digits of n, then "/12 " and the status word | the Inscript captions (in MakeMain)
// English (2): n, then "/12 Lesson" ("1/12 Lesson") | "Previous Lesson" | "Next Lesson" | "Finish Course"

// The special-character courses: title keys, then options 0 to 6 (the entry,
// the keys of a new-keys exercise, its exercise number and progress flag).
const std::vector<SpecialLesson> kSpecialLessons = {
    // Inscript 1
    {": ; ? /",
     {{kNewKeys, "; :", 1, 1},
      {kWordDrill, "", 2, 2},
      {kNewKeys, "? /", 3, 3},
      {kWordDrill, "", 4, 4},
      {kSentenceDrill, "", 5, 5},
      {kNext},
      {kHidden}}},
    // Inscript 2
    {"' # + - =",
     {{kPrevious},
      {kNewKeys, "' #", 1, 6},
      {kWordDrill, "", 2, 7},
      {kNewKeys, "+ - =", 3, 8},
      {kWordDrill, "", 4, 9},
      {kInvaderGame, "", 5, 0},
      {kNext}}},
    // Inscript 3
    {"( ) [ ] @ $ %",
     {{kPrevious},
      {kNewKeys, "( ) [ ]", 1, 10},
      {kWordDrill, "", 2, 11},
      {kNewKeys, "@ $ & %", 3, 12},
      {kWordDrill, "", 4, 13},
      {kSentenceDrill, "", 5, 14},
      {kNext}}},
    // Inscript 4
    {"{ } \\ ! ^ *",
     {{kPrevious},
      {kNewKeys, "{ } \\ !", 1, 15},
      {kWordDrill, "", 2, 16},
      {kNewKeys, "^ *", 3, 17},
      {kSentenceDrill, "", 4, 18},
      {kParagraphDrill, "", 5, 19},
      {kFinish}}},
    // Typewriter 1
    {"\x2A\x20\x22\x20\x25\x20\x20\xD5\x20\xD4",
     {{kNewKeys, "\x2A\x20\x22\x20\x25", 1, 1},
      {kWordDrill, "", 2, 2},
      // The keys its drill practises, as the title names them: the bytes
      // first given here (91 92) are no code of the course and no font draws them.
      {kNewKeys, "\xD4\x20\xD5", 3, 3},
      {kWordDrill, "", 4, 4},
      {kSentenceDrill, "", 5, 5},
      {kNext},
      {kHidden}}},
    // Typewriter 2
    {"( )",
     {{kPrevious},
      {kNewKeys, "( )", 1, 6},
      {kWordDrill, "", 2, 7},
      {kInvaderGame, "", 3, 0},
      {kSentenceDrill, "", 4, 8},
      {kParagraphDrill, "", 5, 9},
      {kNext}}},
    // Typewriter 3
    {"/ = +",
     {{kPrevious},
      {kNewKeys, "/ + =", 1, 10},
      {kWordDrill, "", 2, 11},
      {kKeyrobicsGame, "", 3, 0},
      {kSentenceDrill, "", 4, 12},
      {kParagraphDrill, "", 5, 13},
      {kNext}}},
    // Typewriter 4
    {"? -",
     {{kPrevious},
      {kNewKeys, "- ?", 1, 14},
      {kWordDrill, "", 2, 15},
      {kSentenceDrill, "", 3, 16},
      {kParagraphDrill, "", 4, 17},
      {kParagraphDrill, "", 5, 18},
      {kFinish}}},
    // English 1
    {"; : ? /",
     {{kNewKeys, "; :", 1, 1},
      {kWordDrill, "", 2, 2},
      {kNewKeys, "? /", 3, 3},
      {kWordDrill, "", 4, 4},
      {kSentenceDrill, "", 5, 5},
      {kNext},
      {kHidden}}},
    // English 2
    {"' + - =",
     {{kPrevious},
      {kNewKeys, "\x27\x20\x22", 1, 6},
      {kWordDrill, "", 2, 7},
      {kNewKeys, "+ - =", 3, 8},
      {kWordDrill, "", 4, 9},
      {kParagraphDrill, "", 5, 10},
      {kNext}}},
    // English 3
    {"( ) [ ] @ $ %",
     {{kPrevious},
      {kNewKeys, "( ) [ ]", 1, 11},
      {kWordDrill, "", 2, 12},
      {kNewKeys, "@ $ & %", 3, 13},
      {kInvaderGame, "", 4, 0},
      {kParagraphDrill, "", 5, 14},
      {kNext}}},
    // English 4
    {"{ } \\ ! ^ * #",
     {{kPrevious},
      {kNewKeys, "{ } \\ !", 1, 15},
      {kWordDrill, "", 2, 16},
      {kNewKeys, "^ * #", 3, 17},
      {kSentenceDrill, "", 4, 18},
      {kParagraphDrill, "", 5, 19},
      {kFinish}}},
};

// The words of the special-character captions: the Inscript and typewriter
// courses write them in the HINtarv0 code (made from Unicode at build time)
// and draw them in HINtarv0. The bytes first given for them belong to no code
// that a display font of the suite draws, and came out as unrelated letters.
const char* const kSpecialWords[] = {words::kSplNewKeys,       words::kSplWordDrill,    words::kSplSentenceDrill,
                                     words::kSplParagraphDrill, words::kSplInvaderGame, words::kSplKeyrobicsGame};
// Both word lists are indexed directly by the entry kind of an option, so their order must follow
// the values of kNewKeys to kKeyrobicsGame. The last place belongs to the keyrobics game, which no
// English row above uses.
const char* const kSpecialEnglishWords[] = {"Newkeys", "Word drill", "Sentence drill", "Paragraph drill",
                                            "Invader Game", ""};

// The keypad's words.
constexpr char kPadNewKeys1[] = "\x6C\x74\xE2\x48\x65\x74\x74";
// Lesson 2 of the keypad uses this wording for 2.1 and 2.3, and lesson 1 the one above for 1.1 and
// 1.3. When editing such strings, remember that a hex escape takes in every hex digit that
// follows: a plain letter from a to f typed straight after one would become part of it.
constexpr char kPadNewKeys2[] = "\x58\x74\x42\xE3\x20\x4B\x74\x74\x62\x74\x76\x65\x74\x74\xE2";
// Shared by six exercises, 1.2, 1.4, 1.5, 2.2, 2.4 and 2.5, so a change here shows in two lessons.
constexpr char kPadWordDrill[] = "\x6A\x74\x62\x56\x74\xEA\x20\x47\xF2\x74\x20\x41\x63\x65\x74\x74\x6C\x74";
constexpr char kPadInvader[] = "\x6D\x64\x74\x67\x74\x74\x69\x74\x66\x20\x48\x74\xE7\x67\x74";
constexpr char kPadParagraph[] = "\x59\x74\x75\x66\x4B\x4C\xE7\x56\x20\x41\x63\x65\x74\x74\x6C\x74";
// Used by 3.1 alone. Its English caption is the same paragraph drill as that of 3.2, but in Hindi
// the two exercises have different names.
constexpr char kPadExercise31[] = "\x6C\x74\xE2\x48\x65\x74\x74\x2C\x20\x59\x74\xE5\x53\x74\xE3\x20\x75\x69\x74\x66\x74\x64\x74";
constexpr char kPadTypingTest[] = "\x4F\xE2\x47\xF2\x53\x74\x20\x59\x74\x66\x76\xC7\x74\x74";

}  // namespace

// From here on the constants stand outside the unnamed namespace. A const object at namespace
// scope is still private to its source file unless a declaration seen earlier makes it extern, so
// a new one that other files need must be declared so too.
const char kHelpTextHindi[] = "\x71\x74\x75\x6A\x74\xC7\x74\x53\x74\x20\x20\x47\xE7\xF2\x20\x20\x75\x67\x74\x45\x20\x20\x59\x74\x74\x50\x20\x20\x4B\x74\xE4\x58\x74\x47\xF2\x66\x20\x20\x58\x74\x76\x4B\x74\xE7\x20\x20\x20\x75\x56\x48\x74\x74\x42\xE3\x20\x20\x49\x74\x65\x74\x76\x20\x20\x62\x74\x74\x53\x74\x20\x20\x64\x74\xE4\x48\x74\x20\x20\x47\xF2\x74\xE7\x20\x20\x20\x56\x62\x74\x74\x42\x65\x74\xE7\x20\x20\x65\x74\x74\x20\x20\x20\x45\x58\x4F\x66\x20\x20\x62\x74\x4F\x58\x74\x20\x20\x47\xF2\x74\xE7\x20\x20\x56\x62\x74\x74\x42\x65\x74\xE7\xEF";
const char kHelpTextEnglish[] = "Select Your Lesson and click on Next Button  or  ' Enter Key '  for Practice";
const char kChangeLayoutHindi[] = "\x58\x74\x46\x6A\x74\x74\x20\x59\x74\x75\x66\x69\x74\x54\x74\xE3\x58\x74";
const char kChangeLessonHindi[] = "\x59\x74\x74\x50\x20\x59\x74\x75\x66\x69\x74\x54\x74\xE3\x58\x74";
// The three moves below serve the main, special-character and keypad courses alike. The copies in
// those tables are made when the tables are built.
const char kPreviousLessonHindi[] = "\x75\x59\x74\x4C\x67\x74\x74\x20\x59\x74\x74\x50";
const char kNextLessonHindi[] = "\x41\x49\x74\x67\x74\x74\x20\x59\x74\x74\x50";
const char kFinishHindi[] = "\x6C\x74\x64\x74\x74\x59\x54\x74";
// The first progress flag after each keypad lesson: lesson 1 uses flags 1 to 6, lesson 2 uses 7 to
// 12 and lesson 3 uses 13 to 15, which gives 7, 13 and 16. A flag added in MakePad moves these
// numbers.
const int kPadBounds[3] = {7, 13, 16};

// The switch has no default, so that a compiler can warn when a new text code is added without a
// case. Hindi, and a value outside the enumeration, get the interface display font.
const char* FontOf(TextCode code) {
  switch (code) {
    case TextCode::kEnglish: return "MS Sans Serif";
    case TextCode::kHindi: break;
  }
  return DisplayFontFor(HindiText::kInterface);
}

// An exercise is done when each of its slots holds '1'; slots count from 1, characters from 0. For
// {5, 6} the line "1111110" is read at positions 4 and 5 and gives true, while "11111" is too
// short for slot 6 and gives false. The range test must stay ahead of the read. An empty list
// gives false, so that a game without slots never shows as done.
bool Ticked(const std::vector<int>& flags, const std::string& progressLine) {
  if (flags.empty()) return false;
  for (int f : flags)
    if (f < 1 || static_cast<size_t>(f) > progressLine.size() || progressLine[static_cast<size_t>(f - 1)] != '1')
      return false;
  return true;
}

namespace {

// The typewriter course gives its keys in its own code; the menus draw them in
// HINtarv0 beside the Hindi words, each key as it reads standing alone.
std::string TypewriterKeysInHintarv0(const std::string& keys) {
  // The converter delivers its text through the pointer, so the result is whatever it leaves in
  // out.
  std::string out;
  typing_hints::TypewriterTextInHintarv0(keys, &out);
  return out;
}

// The trailing space is part of the result, since callers append the name directly: lesson 10,
// exercise 3 gives "10.3 ".
std::string Numbering(int lesson, int exercise) {
  return std::to_string(lesson) + "." + std::to_string(exercise) + " ";
}

// Assembles the main course of one layout in two stages: first the settings of the course, then
// its lessons with their names. A layout that is neither typewriter nor English is treated as
// Inscript.
MainCourseTable MakeMain(int16_t layout) {
  MainCourseTable t;
  t.layout = layout;
  const std::vector<std::vector<Exercise>>* runs = &kInscriptRuns;
  if (layout == kLayoutTypewriter) {
    runs = &kTypewriterRuns;
    t.progressLine = 6;
    // Its moves and status word say what the Inscript course's and the
    // special-character menus' say, in their HINtarv0 bytes.
    t.navigationCode = TextCode::kHindi;
    t.previous = kPreviousLessonHindi;
    t.next = kNextLessonHindi;
    t.finish = kFinishHindi;
    // The lesson count in the suffix is written out, not taken from the table, so it has to be
    // changed along with the number of rows.
    t.statusSuffix = std::string("/12 ") + words::kSplLesson;
    // Each bound is the first slot after the course's run of slots for that lesson: lesson 1 uses
    // 1 to 7, giving 8, and lesson 2 uses 8 to 12, giving 13. Slot 65, the second one of exercise
    // 3.4, lies outside its lesson's run, behind the last bound.
    t.bounds = {8, 13, 18, 23, 28, 34, 39, 44, 50, 56, 62, 65};
  } else if (layout == kLayoutEnglish) {
    runs = &kEnglishRuns;
    t.progressLine = 8;
    t.navigationCode = TextCode::kEnglish;
    t.previous = "Previous Lesson";
    t.next = "Next Lesson";
    t.finish = "Finish Course";
    t.statusSuffix = "/12 Lesson";
    // Here the slots run on without a gap, from 1 to 63, and the bounds follow them: lesson 4 ends
    // with slot 24, giving 25, and lesson 12 with 63, giving 64.
    t.bounds = {8, 13, 18, 25, 30, 35, 40, 45, 50, 55, 62, 64};
  } else {
    t.progressLine = 4;
    t.navigationCode = TextCode::kHindi;
    t.previous = kPreviousLessonHindi;
    t.next = kNextLessonHindi;
    t.finish = kFinishHindi;
    t.statusSuffix = "\x2F\x31\x34\x20\x59\x74\x74\x50";
    // These cannot be computed from the highest slot of a lesson: lesson 3 also uses slot 72, yet
    // its bound is 18, the first slot of lesson 4. Slots 72 to 79 all lie at or past the last
    // bound. Lesson 4 has the bound 23 although no exercise uses slot 22.
    t.bounds = {8, 13, 18, 23, 28, 34, 40, 45, 52, 57, 63, 66, 69, 72};
  }
  // Taken by lesson position, so it needs one title for each row of kEnglishRuns.
  static const char* const kEnglishTitles[] = {"Home Row, e i", "Keys r u", "Keys g h",  "Keys Capitals C ,",
                                               "Keys m v",      "Keys y t", "Keys n b",  "Keys o w",
                                               "Keys p q z",    "Keys x .", "Numbers",   "Review"};
  // Lessons 1 and 10 of the typewriter course, which it gives itself: the
  // title, then the names of exercises 1.1 to 1.5; the names of 10.1 to 10.5.
  // Hindi words in HINtarv0, the keys (r u; ' " `) as the typewriter font
  // draws their codes.
  const std::string homeRow = words::kTypHomeRow, keys = words::kSplKeys, newKeys = words::kSplNewKeys;
  // Element 0 is the title and the exercise names start at 1, which is why the loop below reads e
  // + 1. The space between two escapes also ends the first one.
  const std::string typewriterLesson1[6] = {homeRow + ", " + TypewriterKeysInHintarv0("\xEA \xF3") + " " + keys,
                                            std::string(words::kTypBasics) + ", " + homeRow,
                                            words::kSplWordDrill,
                                            newKeys + " " + TypewriterKeysInHintarv0("\xEA \xF3"),
                                            words::kSplInvaderGame,
                                            words::kSplWordDrill};
  // There is no title in this array, so exercise names start at 0 and are read with e. The title
  // of lesson 10 comes from the written table like those of the other lessons after the first.
  const std::string typewriterLesson10[5] = {newKeys + " " + TypewriterKeysInHintarv0("\xE9 \xEB \xE7"),
                                             words::kSplSentenceDrill,
                                             std::string(words::kTypShift) + " " + keys,
                                             words::kTypConjuncts,
                                             words::kSplSentenceDrill};
  for (size_t l = 0; l < runs->size(); ++l) {
    const int lesson = static_cast<int>(l) + 1;
    Lesson lesson_;
    // A copy, so that the names and captions filled in below stay out of the constant rows.
    lesson_.exercises = (*runs)[l];
    for (size_t e = 0; e < lesson_.exercises.size(); ++e) {
      Exercise& x = lesson_.exercises[e];
      if (layout == kLayoutEnglish) {
        x.nameCode = TextCode::kEnglish;
        // The English names were transcribed with their numbering.
        x.caption = x.name;
        // The caption must be saved before the name is cut from it. "10.4 Paragraph drill I" stays
        // as the caption, and the name becomes what follows the first space, "Paragraph drill I".
        // If there were no space, find would give npos, npos + 1 wraps to 0, and the name would be
        // the whole caption.
        x.name = x.caption.substr(x.caption.find(' ') + 1);
        continue;
      }
      if (layout == kLayoutTypewriter && (lesson == 1 || lesson == 10)) {
        x.name = lesson == 1 ? typewriterLesson1[e + 1] : typewriterLesson10[e];
      } else if (layout != kLayoutTypewriter && lesson == 1) {
        x.name = kInscriptLesson1[e + 1];
      } else {
        // Both written tables are read at l, the position of the lesson. They therefore need a row
        // in place even for lessons whose names are taken from the arrays above, or the later
        // lessons would shift.
        x.name = layout == kLayoutTypewriter ? kTypewriterWritten[l].names[e] : kInscriptWritten[l].names[e];
      }
      x.caption = Numbering(lesson, static_cast<int>(e) + 1) + x.name;
    }
    if (layout == kLayoutEnglish) {
      lesson_.title = kEnglishTitles[l];
      lesson_.titleCode = TextCode::kEnglish;
    } else if (layout == kLayoutTypewriter) {
      // Lesson 10 is no special case here, unlike in the choice of names above.
      lesson_.title = lesson == 1 ? typewriterLesson1[0] : kTypewriterWritten[l].title;
    } else {
      lesson_.title = lesson == 1 ? kInscriptLesson1[0] : kInscriptWritten[l].title;
    }
    t.lessons.push_back(std::move(lesson_));
  }
  return t;
}

// Flattens a course into one list: the exercises in lesson order, then the four moves. The
// exercise candidates hold pointers into t, so t must outlive the list and its lessons must not be
// changed afterwards; a temporary table would leave the pointers dangling.
std::vector<Candidate> MakeCandidates(const MainCourseTable& t) {
  std::vector<Candidate> out;
  const int last = t.LastLesson();
  for (int l = 1; l <= last; ++l) {
    const auto& exercises = t.lessons[static_cast<size_t>(l - 1)].exercises;
    for (size_t e = 0; e < exercises.size(); ++e)
      out.push_back({Candidate::kExercise, ExerciseOption(l, static_cast<int>(e) + 1), exercises[e].caption, l,
                     &exercises[e]});
  }
  out.push_back({Candidate::kFinish, 5, t.finish});
  // The same caption is listed twice because the entry changes place. Lesson 1 has no
  // previous-lesson entry, so five exercises fill options 0 to 4 and the next-lesson entry is
  // option 5; in later lessons everything moves down by one and it is option 6. A search by
  // caption alone finds both, and the kind and option tell them apart.
  out.push_back({Candidate::kNextFromFirst, 5, t.next});
  out.push_back({Candidate::kNext, 6, t.next});
  out.push_back({Candidate::kPrevious, 0, t.previous});
  return out;
}

// Assembles the four special-character lessons of one layout from its block of kSpecialLessons. As
// in MakeMain, an unknown layout gets the Inscript course.
SpecialCourseTable MakeSpecial(int16_t layout) {
  SpecialCourseTable t;
  t.layout = layout;
  const bool english = layout == kLayoutEnglish;
  t.code = english ? TextCode::kEnglish : TextCode::kHindi;
  size_t first = 0;
  if (layout == kLayoutTypewriter) {
    // The rows lie in blocks of four: Inscript from 0, typewriter from 4, English from 8. Adding a
    // lesson to one course would move the blocks behind it.
    first = 4;
    t.progressLine = 7;
    // As in the main course, the first flag after each lesson: lesson 3 uses flags 10 to 13,
    // giving 14. The games have flag 0 and take no number.
    t.bounds = {6, 10, 14, 19};
    // The first two numbers of a game are its lesson and exercise and must agree with the rows
    // above: here the invader game 2.3 and the keyrobics game 3.3.
    t.games = {{2, 3, 6, "0205", RunKind::kInvader}, {3, 3, 4, "0303", RunKind::kKeyrobics}};
  } else if (english) {
    first = 8;
    t.progressLine = 9;
    t.bounds = {6, 11, 15, 20};
    // The English course has its game in another place than the other two, as exercise 3.4.
    t.games = {{3, 4, 6, "0205", RunKind::kInvader}};
  } else {
    t.progressLine = 5;
    t.bounds = {6, 10, 15, 20};
    t.games = {{2, 5, 6, "0205", RunKind::kInvader}};
  }
  t.previous = english ? "Previous Lesson" : kPreviousLessonHindi;
  t.next = english ? "Next Lesson" : kNextLessonHindi;
  t.finish = english ? "Finish Course" : kFinishHindi;
  for (size_t l = 0; l < 4; ++l) {
    SpecialLesson lesson = kSpecialLessons[first + l];
    if (layout == kLayoutTypewriter) {
      // The keys are converted in the copy, before the title and captions are put together from
      // them. Done later, the captions would hold the typewriter's own codes beside words drawn in
      // the other font.
      lesson.titleKeys = TypewriterKeysInHintarv0(lesson.titleKeys);
      for (SpecialEntry& o : lesson.options) o.keys = TypewriterKeysInHintarv0(o.keys);
    }
    const std::string digit = std::to_string(l + 1);
    // The word for keys stands before the keys in English and after them in Hindi. English lesson
    // 1 gets the title "Keys ; : ? /" and the status "1/4 Lesson".
    lesson.title = english ? "Keys " + lesson.titleKeys : lesson.titleKeys + " " + words::kSplKeys;
    lesson.status = digit + "/4 " + (english ? "Lesson" : words::kSplLesson);
    for (SpecialEntry& o : lesson.options) {
      switch (o.entry) {
        case kNext: o.caption = t.next; break;
        case kPrevious: o.caption = t.previous; break;
        case kFinish: o.caption = t.finish; break;
        case kHidden: break;
        default:
          // What reaches this case is an exercise, and its kind is used as the index into the word
          // lists. A new kind of move therefore needs a case of its own above, or it would read a
          // wrong word or past the end. In English lesson 1, option 1 becomes "1.2 Word drill".
          o.caption = digit + "." + std::to_string(o.exercise) + " " +
                      (english ? kSpecialEnglishWords[o.entry] : kSpecialWords[o.entry]);
          // New-keys exercises also name their keys, so option 0 of English lesson 1 becomes "1.1
          // Newkeys ; :".
          if (o.entry == kNewKeys) o.caption += " " + o.keys;
      }
    }
    t.lessons.push_back(std::move(lesson));
  }
  return t;
}

// Carries both languages in one entry, so that the keypad needs a single table whatever the
// language of the menu.
PadEntry Pad(PadRun run, const char* code, int flag, const std::string& hindi, const char* english) {
  return {run, code, flag, hindi, english};
}

// Fills three lessons of nine options each, with empty entries where a lesson has fewer. Flags run
// on from 1 to 15 across the lessons, and games and moves have 0.
std::vector<PadLesson> MakePad() {
  const std::string previous = kPreviousLessonHindi, next = kNextLessonHindi, finish = kFinishHindi;
  auto n = [](const char* numbering, const std::string& word) { return std::string(numbering) + word; };
  std::vector<PadLesson> t(3);
  // Exercise numbers and flags part after the game: 1.6 has no flag, so 1.7 has flag 6, while its
  // code "0107" keeps the exercise number. A game's code is just the number of its lesson.
  t[0].options = {
      Pad(PadRun::kKeyPanel, "0101", 1, n("1.1 ", kPadNewKeys1) + " 4 - 9", "1.1 New Keys 4 - 9"),
      Pad(PadRun::kKeypadSequence, "0102", 2, n("1.2 ", kPadWordDrill), "1.2 Word drill"),
      Pad(PadRun::kKeyPanel, "0103", 3, n("1.3 ", kPadNewKeys1) + " 1-3,0", "1.3 New Keys 1-3,0"),
      Pad(PadRun::kKeypadSequence, "0104", 4, n("1.4 ", kPadWordDrill), "1.4 Word drill"),
      Pad(PadRun::kSequence, "0105", 5, n("1.5 ", kPadWordDrill), "1.5 Word drill"),
      Pad(PadRun::kGame, "1", 0, n("1.6 ", kPadInvader), "1.6 Invader Game"),
      Pad(PadRun::kText, "0107", 6, n("1.7 ", kPadParagraph), "1.7 Paragraph drill"),
      Pad(PadRun::kNext, "", 0, next, "Next Lesson"),
      PadEntry{},
  };
  // With a move at either end, the seven exercises fill the nine places. Exercise 2.1 goes on with
  // flag 7, the bound of lesson 1 in kPadBounds.
  t[1].options = {
      Pad(PadRun::kPrevious, "", 0, previous, "Previous Lesson"),
      Pad(PadRun::kKeyPanel, "0201", 7, n("2.1 ", kPadNewKeys2) + " + .", "2.1 New Keys + ."),
      Pad(PadRun::kKeypadSequence, "0202", 8, n("2.2 ", kPadWordDrill), "2.2 Word drill"),
      Pad(PadRun::kKeyPanel, "0203", 9, n("2.3 ", kPadNewKeys2) + " / * -", "2.3 New Keys / * -"),
      Pad(PadRun::kKeypadSequence, "0204", 10, n("2.4 ", kPadWordDrill), "2.4 Word drill"),
      Pad(PadRun::kSequence, "0205", 11, n("2.5 ", kPadWordDrill), "2.5 Word drill"),
      Pad(PadRun::kGame, "2", 0, n("2.6 ", kPadInvader), "2.6 Invader Game"),
      Pad(PadRun::kText, "0207", 12, n("2.7 ", kPadParagraph), "2.7  Paragraph drill"),
      Pad(PadRun::kNext, "", 0, next, "Next Lesson"),
  };
  // Four exercises between two moves leave three places empty, which keeps the option count the
  // same as in the other lessons.
  t[2].options = {
      Pad(PadRun::kPrevious, "", 0, previous, "Previous Lesson"),
      Pad(PadRun::kText, "0301", 13, n("3.1 ", kPadExercise31), "3.1 Paragraph drill"),
      Pad(PadRun::kText, "0302", 14, n("3.2 ", kPadParagraph), "3.2 Paragraph drill"),
      Pad(PadRun::kGame, "3", 0, n("3.3 ", kPadInvader), "3.3 Invader Game"),
      Pad(PadRun::kText, "0304", 15, n("3.4 ", kPadTypingTest), "3.4 Typing Test"),
      Pad(PadRun::kFinish, "", 0, finish, "Finish Course"),
      PadEntry{}, PadEntry{}, PadEntry{},
  };
  // The Hindi status is written out for each lesson because the wording of the first differs from
  // that of the other two; the English one is composed from the number, as in "Lesson 2 of 3".
  t[0].hindiStatus = "\x31\x2F\x33\x20\x67\x74\x74\x20\x59\x74\x74\x50";
  t[1].hindiStatus = "\x32\x2F\x33\x20\x66\x74\x20\x59\x74\x74\x50";
  t[2].hindiStatus = "\x33\x2F\x33\x20\x66\x74\x20\x59\x74\x74\x50";
  for (int i = 0; i < 3; ++i) t[static_cast<size_t>(i)].englishStatus = "Lesson " + std::to_string(i + 1) + " of 3";
  return t;
}

}  // namespace

// The first call builds the tables of all three layouts. They are never deleted, so a reference
// stays valid until the program ends, even while other static objects are being destroyed. The
// constant rows are themselves set up at program start, so static initialisers in other files must
// not call this. Any layout but 1 or 2 gives table 0.
const MainCourseTable& MainTable(int16_t layout) {
  static const MainCourseTable* tables[3] = {new MainCourseTable(MakeMain(0)), new MainCourseTable(MakeMain(1)),
                                             new MainCourseTable(MakeMain(2))};
  return *tables[layout == 1 || layout == 2 ? layout : 0];
}

// Built from the lasting tables of MainTable, not from fresh copies, which keeps the exercise
// pointers in the lists valid.
const std::vector<Candidate>& Candidates(int16_t layout) {
  static const std::vector<Candidate>* lists[3] = {new std::vector<Candidate>(MakeCandidates(MainTable(0))),
                                                   new std::vector<Candidate>(MakeCandidates(MainTable(1))),
                                                   new std::vector<Candidate>(MakeCandidates(MainTable(2)))};
  return *lists[layout == 1 || layout == 2 ? layout : 0];
}

// Kept in the same way as the main tables, with the same fallback to layout 0.
const SpecialCourseTable& SpecialTable(int16_t layout) {
  static const SpecialCourseTable* tables[3] = {new SpecialCourseTable(MakeSpecial(0)),
                                                new SpecialCourseTable(MakeSpecial(1)),
                                                new SpecialCourseTable(MakeSpecial(2))};
  return *tables[layout == 1 || layout == 2 ? layout : 0];
}

// Takes no layout: the keypad course is the same for all of them, and its entries hold both
// languages.
const std::vector<PadLesson>& PadTable() {
  static const std::vector<PadLesson>* table = new std::vector<PadLesson>(MakePad());
  return *table;
}

}  // namespace vorpel::lessons
