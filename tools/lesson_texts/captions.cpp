#include "captions.h"

#include <cstdio>
#include <sstream>

#include "c_literal.h"
#include "code_choice.h"

namespace lessontexts {

namespace {

// The names of the exercise kinds, as the given lessons and the keypad course
// word them.
#define NEW_KEYS "नई चाबीयां "
#define WORDS "शब्दों का अभ्यास"
#define SENTENCES "वाक्य अभ्यास"
#define PARAGRAPH "परिच्छेद अभ्यास"
#define INVADER "हमलावर खेल"
#define KEYROBICS "कीरोबिक्स खेल"
#define JOINED "जोड अक्षरें"
#define TEST "टंकण परीक्षा"

struct Written {
  const char* title;
  const char* names[5];
};

// Inscript lessons 2 to 14: the keys each lesson brings (as its key drills
// introduce them) and the word "keys", like lesson 1's title.
const Written kInscript[] = {
    {"बीच की पंक्ति शिफ्ट, ओ ए अ इ उ फ ख थ छ चाबीयां",
     {NEW_KEYS "ओ ए अ इ ख थ छ", WORDS, NEW_KEYS "उ फ", INVADER, SENTENCES}},
    {"ऊपर की पंक्ति, ी ह चाबीयां", {NEW_KEYS "ी ह", WORDS, JOINED, SENTENCES, INVADER}},
    {"नीचे की पंक्ति, ं . ँ । चाबीयां", {NEW_KEYS "ं .", KEYROBICS, NEW_KEYS "ँ ।", SENTENCES, INVADER}},
    {"ऊपर की पंक्ति, ा ग चाबीयां", {NEW_KEYS "ा ग", JOINED, INVADER, WORDS, KEYROBICS}},
    {"नीचे की पंक्ति, म , ण ष चाबीयां", {NEW_KEYS "म ,", WORDS, NEW_KEYS "ण ष", SENTENCES, KEYROBICS}},
    {"स न ब ू श चाबीयां", {NEW_KEYS "स न ब ू", WORDS, NEW_KEYS "श", SENTENCES, INVADER}},
    {"ल व चाबीयां", {NEW_KEYS "ल व", WORDS, JOINED, SENTENCES, INVADER}},
    {"द ै ङ घ ध झ ढ चाबीयां", {NEW_KEYS "द ै", WORDS, NEW_KEYS "ङ घ ध झ ढ", SENTENCES, KEYROBICS}},
    {"ज ौ औ ऐ आ ई ऊ भ चाबीयां", {NEW_KEYS "ज ौ", JOINED, WORDS, NEW_KEYS "औ ऐ आ ई ऊ भ", SENTENCES}},
    {"ड ़ ट य ऑ ठ चाबीयां", {NEW_KEYS "ड ़ ट य", WORDS, NEW_KEYS "ऑ ठ", SENTENCES, INVADER}},
    {"ज्ञ त्र क्ष श्र ऋ ॅ चाबीयां", {NEW_KEYS "ज्ञ त्र क्ष श्र ऋ", WORDS, NEW_KEYS "ऍ ॅ ्र र्", JOINED, SENTENCES}},
    {"अंक १ - ० चाबीयां", {NEW_KEYS "१ - ०", WORDS, SENTENCES, KEYROBICS, PARAGRAPH}},
    {"पुनरावृत्ति", {KEYROBICS, PARAGRAPH, PARAGRAPH, TEST, nullptr}},
};

// Typewriter lessons 2 to 12 (lesson 10 has its names given; its title is ours).
const Written kTypewriter[] = {
    {"ग ण चाबीयां", {NEW_KEYS "ग ण", WORDS, JOINED, SENTENCES, INVADER}},
    {"म प अ चाबीयां", {NEW_KEYS "म प", WORDS, KEYROBICS, NEW_KEYS "अ", SENTENCES}},
    {"ह ी चाबीयां", {NEW_KEYS "ह ी", WORDS, SENTENCES, INVADER, PARAGRAPH}},
    {"ब ए चाबीयां", {NEW_KEYS "ब ए", WORDS, NEW_KEYS "ब् ढ", KEYROBICS, SENTENCES}},
    {"अ उ ज ल चाबीयां", {NEW_KEYS "अ उ", WORDS, INVADER, NEW_KEYS "ज ल", SENTENCES}},
    {"इ द ठ छ चाबीयां", {NEW_KEYS "इ द", WORDS, INVADER, NEW_KEYS "ठ छ", SENTENCES}},
    {"ू व चाबीयां", {NEW_KEYS "ू व", WORDS, KEYROBICS, JOINED, SENTENCES}},
    {"ु च ्र चाबीयां", {NEW_KEYS "ु च ्र", WORDS, NEW_KEYS "१ ४", SENTENCES, KEYROBICS}},
    {"श् शिफ्ट चाबीयां", {nullptr, nullptr, nullptr, nullptr, nullptr}},
    {"अंक चाबीयां", {NEW_KEYS "१ - ०", WORDS, SENTENCES, KEYROBICS, PARAGRAPH}},
    {"पुनरावृत्ति", {KEYROBICS, PARAGRAPH, PARAGRAPH, TEST, nullptr}},
};

void Emit(std::ostringstream& out, const char* name, const Written* lessons, size_t count, suiteengine::Engine& engine,
          bool typewriter) {
  out << "const WrittenLesson " << name << "[" << count + 1 << "] = {\n    {\"\", {}},  // lesson 1: given\n";
  for (size_t i = 0; i < count; ++i) {
    auto code = [&](const char* utf8) {
      return typewriter ? TypewriterCaption(engine, utf8) : engine.ToDisplay(engine.ToIscii(utf8));
    };
    out << "    // " << lessons[i].title << "\n    {" << tablesource::Literal(code(lessons[i].title)) << ",\n     {";
    for (int e = 0; e < 5; ++e) {
      out << (lessons[i].names[e] ? tablesource::Literal(code(lessons[i].names[e])) : "\"\"") << (e < 4 ? "," : "}},");
      if (lessons[i].names[e]) out << "  // " << lessons[i].names[e];
      out << (e < 4 ? "\n      " : "\n");
    }
  }
  out << "};\n\n";
}

}  // namespace

bool WriteCaptions(suiteengine::Engine& engine, const std::string& path, std::string* error) {
  std::ostringstream out;
  out << "// Made by tools/lesson_texts from the Hindi it holds; do not edit.\n"
      << "// The Hindi titles and exercise names of the lessons the courses leave to\n"
      << "// us, in the display code; the typewriter ones in " << TypewriterCodeName() << ".\n"
      << "#include \"lesson_tables.h\"\n\nnamespace vorpel::lessons {\n\n";
  Emit(out, "kInscriptWritten", kInscript, sizeof kInscript / sizeof kInscript[0], engine, false);
  Emit(out, "kTypewriterWritten", kTypewriter, sizeof kTypewriter / sizeof kTypewriter[0], engine, true);
  out << "}  // namespace vorpel::lessons\n";
  return WriteTextFile(path, out.str(), error);
}

}  // namespace lessontexts
