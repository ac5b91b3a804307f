/* An outside program in C: the staged header and the staged library, loaded
 * by its path and bound by name, and nothing else of the system.
 * c_caller_test.sh runs it in a machine root of its own.
 *
 * - A count is checked against what the caller handed in: counts past the
 *   text, however large, on texts in heap buffers of exactly their size (the
 *   sanitizer stops a read beyond them), and counted texts with no terminator.
 * - Every export, in every language the suite accepts (English included),
 *   converts exactly its count from such a buffer, or refuses the language
 *   with a code; never less text with success.
 * - Texts of markup alone give the same empty result on every route, and the
 *   routes to font code leave out the same bytes.
 * - Each export's output is fed to every export that takes its kind, and
 *   every result reads back as the Hindi text it came from.
 * - Languages without installed data are refused, and leave the output as it
 *   was; so does a result too long for the buffer.
 * - A character without a counterpart costs itself, not the text, and a
 *   byte-order mark tells the byte order.
 * - Language ids 0 to 13 have names, and no other id has one.
 * - Every export and its twin, given no output, fail with QEX_ERROR_BUFFER.
 * - The HTML of a request depends on the request alone, not on the requests
 *   (and languages) before it.
 *
 * - Each export alone in a fresh process, its first call and its largest
 *   (c_caller LIBRARY fresh EXPORT).
 *
 * Usage: c_caller LIBRARY [CHECK] (one check alone: chains, counts, refusals,
 * substitutes, names, languages, empties, html or nulls). */
#include <dlfcn.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "qexcnvapi.h"

static int failures;

#define CHECK(cond, ...)                                  \
  do {                                                    \
    if (!(cond)) {                                        \
      ++failures;                                         \
      fprintf(stderr, "%s:%d: ", __FILE__, __LINE__);     \
      fprintf(stderr, __VA_ARGS__);                       \
      fputc('\n', stderr);                                \
    }                                                     \
  } while (0)

/* The exports, bound by name with the header's pointer types. */
static struct {
  QEXIscii2FCProc Iscii2FC, FC2Iscii;
  QEXIscii2UnicodeProc Iscii2Unicode;
  QEXUnicode2IsciiProc Unicode2Iscii;
  QEXUnicode2UTF8Proc Unicode2UTF8;
  QEXUTF82UnicodeProc UTF82Unicode;
  QEXFC2UnicodeProc FC2Unicode;
  QEXUnicode2FCProc Unicode2FC;
  QEXPCISCII2ISCIIProc PCISCII2ISCII, ISCII2PCISCII, SevenBit2ISCII, ISCII2SevenBit;
  QEXPhonetic2IsciiProc Phonetic2Iscii, Iscii2Phonetic;
  QEXIscii2HtmlProc Iscii2Html;
  QEXIscii2HtmlExProc Iscii2HtmlEx;
  QEXIscii2RTFProc Iscii2RTF;
  QEXIscii2RTFExProc Iscii2RTFEx;
  QEXCnvApiInitProc CnvApiInit;
  QEXUnInitProc UnInit;
  QEXGetLanguageNameProc GetLanguageName;
} api;

static void* bind(void* module, const char* name) {
  void* f = dlsym(module, name);
  if (!f) {
    fprintf(stderr, "missing export %s\n", name);
    exit(1);
  }
  return f;
}

/* The kinds of text. A text's bytes always hold a zero element after its n
 * elements; UTF-16 is in the machine's order. */
enum Kind { UTF8, UTF16, ISCII, FC, PCISCII, SEVENBIT, PHONETIC, HTML };
static const char* const kKindNames[] = {"UTF-8", "UTF-16", "ISCII", "font code", "PC-ISCII", "7-bit ISCII",
                                         "phonetic", "HTML"};

typedef struct {
  enum Kind kind;
  size_t n;
  char* bytes;
} Text;

static size_t unit_of(enum Kind kind) { return kind == UTF16 ? sizeof(QEXWCHAR) : 1; }

static Text make_text(enum Kind kind, const void* data, size_t n) {
  Text t = {kind, n, calloc(n + 1, unit_of(kind))};
  memcpy(t.bytes, data, n * unit_of(kind));
  return t;
}

static int same(const Text* a, const Text* b) {
  return a->n == b->n && memcmp(a->bytes, b->bytes, a->n * unit_of(a->kind)) == 0;
}

/* The language the conversions are asked for, and the display font of its
 * script for the font-code exports. */
static const char* language = "Hindi";
static const char* font = "HINtarv0";

#define W(t) ((const QEXWCHAR*)(t)->bytes)
#define CALL_ARGS const Text *t, int count, char *o, unsigned *n, int *e
static int iscii2fc(CALL_ARGS) { return api.Iscii2FC(language, "", t->bytes, count, o, n, e); }
static int fc2iscii(CALL_ARGS) { return api.FC2Iscii(language, font, t->bytes, count, o, n, e); }
static int iscii2unicode(CALL_ARGS) { return api.Iscii2Unicode(language, t->bytes, count, (QEXWCHAR*)o, n, e, 1); }
static int unicode2iscii(CALL_ARGS) { return api.Unicode2Iscii(language, W(t), count, o, n, e, 1); }
static int unicode2utf8(CALL_ARGS) { return api.Unicode2UTF8(W(t), count, o, n, e, 1); }
static int utf82unicode(CALL_ARGS) { return api.UTF82Unicode(t->bytes, count, (QEXWCHAR*)o, n, e, 1); }
static int fc2unicode(CALL_ARGS) { return api.FC2Unicode(language, "", t->bytes, count, (QEXWCHAR*)o, n, e, 1); }
static int unicode2fc(CALL_ARGS) { return api.Unicode2FC(W(t), count, language, font, o, n, e, 1); }
static int pciscii2iscii(CALL_ARGS) { return api.PCISCII2ISCII(t->bytes, count, o, n, e); }
static int iscii2pciscii(CALL_ARGS) { return api.ISCII2PCISCII(t->bytes, count, o, n, e); }
static int sevenbit2iscii(CALL_ARGS) { return api.SevenBit2ISCII(t->bytes, count, o, n, e); }
static int iscii2sevenbit(CALL_ARGS) { return api.ISCII2SevenBit(t->bytes, count, o, n, e); }
static int phonetic2iscii(CALL_ARGS) { return api.Phonetic2Iscii(language, t->bytes, count, o, n, e); }
static int iscii2phonetic(CALL_ARGS) { return api.Iscii2Phonetic(language, t->bytes, count, o, n, e); }
static int iscii2html(CALL_ARGS) { return api.Iscii2Html(language, "", t->bytes, count, o, n, e); }
static int iscii2htmlex(CALL_ARGS) { return api.Iscii2HtmlEx(language, "", "", 0, 0, t->bytes, count, o, n, e); }
static int iscii2rtf(CALL_ARGS) { return api.Iscii2RTF(language, "", t->bytes, count, o, n, e); }
static int iscii2rtfex(CALL_ARGS) { return api.Iscii2RTFEx(language, "", "", 0, 0, t->bytes, count, o, n, e); }

typedef int (*Call)(CALL_ARGS);
typedef struct {
  const char* name;
  enum Kind from, to;
  Call call;
  int language;  /* takes a language */
} Export;

/* Every export with an input and an output text. RTF is left out of the
 * checks that read documents: the suite has no RTF filter, so it answers every
 * text with QEX_ERROR_CONVERSION (the fresh calls take it, below). */
static const Export kExports[] = {
    {"QEXIscii2FC", ISCII, FC, iscii2fc, 1},
    {"QEXFC2Iscii", FC, ISCII, fc2iscii, 1},
    {"QEXIscii2Unicode", ISCII, UTF16, iscii2unicode, 1},
    {"QEXUnicode2Iscii", UTF16, ISCII, unicode2iscii, 1},
    {"QEXUnicode2UTF8", UTF16, UTF8, unicode2utf8, 0},
    {"QEXUTF82Unicode", UTF8, UTF16, utf82unicode, 0},
    {"QEXFC2Unicode", FC, UTF16, fc2unicode, 1},
    {"QEXUnicode2FC", UTF16, FC, unicode2fc, 1},
    {"QEXPCISCII2ISCII", PCISCII, ISCII, pciscii2iscii, 0},
    {"QEXISCII2PCISCII", ISCII, PCISCII, iscii2pciscii, 0},
    {"QEX7BITISCII2ISCII", SEVENBIT, ISCII, sevenbit2iscii, 0},
    {"QEXISCII27BITISCII", ISCII, SEVENBIT, iscii2sevenbit, 0},
    {"QEXPhonetic2Iscii", PHONETIC, ISCII, phonetic2iscii, 1},
    {"QEXIscii2Phonetic", ISCII, PHONETIC, iscii2phonetic, 1},
    {"QEXIscii2Html", ISCII, HTML, iscii2html, 1},
    {"QEXIscii2HtmlEx", ISCII, HTML, iscii2htmlex, 1},
};
#define EXPORTS (sizeof kExports / sizeof kExports[0])

/* The RTF exports take part in the fresh calls alone: their first call and
 * their largest must answer like every other export's. */
static const Export kFreshOnly[] = {
    {"QEXIscii2RTF", ISCII, HTML, iscii2rtf, 1},
    {"QEXIscii2RTFEx", ISCII, HTML, iscii2rtfex, 1},
};

static int is_utf8_pair(const Export* x) { return x->call == unicode2utf8 || x->call == utf82unicode; }

/* Runs an export on a text with room for `room` elements; the result in *out
 * on success. */
static int run(const Export* x, const Text* in, size_t room, Text* out, int* error) {
  char* buffer = calloc(room + 1, unit_of(x->to));
  unsigned length = (unsigned)room;
  *error = -1;
  const int ok = x->call(in, (int)in->n, buffer, &length, error);
  out->kind = x->to;
  out->n = ok ? length : 0;
  out->bytes = buffer;
  return ok;
}

/* Room enough for any result of the text. */
static size_t room_for(const Text* t) { return 8 * t->n + 4096; }

/* Converts with an export that must succeed. */
static Text convert(const Export* x, const Text* in) {
  Text out;
  int error;
  if (!run(x, in, room_for(in), &out, &error))
    CHECK(0, "%s on %s text of %zu elements: error %d", x->name, kKindNames[in->kind], in->n, error);
  return out;
}

static const Export* export_of(Call call) {
  for (size_t i = 0; i < EXPORTS; ++i)
    if (kExports[i].call == call) return &kExports[i];
  return NULL;
}

/* What a text says, as UTF-8: each kind read through the export that takes
 * it back towards UTF-16. */
static Text read_back(const Text* t) {
  static const Call kReader[] = {NULL, unicode2utf8, iscii2unicode, fc2iscii, pciscii2iscii, sevenbit2iscii,
                                 phonetic2iscii};
  if (t->kind == UTF8) return make_text(UTF8, t->bytes, t->n);
  Text next = convert(export_of(kReader[t->kind]), t);
  Text result = read_back(&next);
  free(next.bytes);
  return result;
}

/* Hindi of many kinds, in UTF-8: vowel signs, candrabindu and anusvara,
 * conjuncts (ksha, tra, jna, dya, ddha, hna, dva), vocalic r, the nukta
 * letters (in the one code point each that the ISCII converters give back),
 * the danda, ASCII digits and punctuation:
 *   भारत एक विशाल देश है। यहाँ अनेक भाषाएँ बोली जाती हैं।
 *   क्षत्रिय, त्रिशूल और ज्ञान; विद्यालय, बुद्धि, चिह्न, द्वार।
 *   ऋषि ने कृष्ण की प्रार्थना की: 25 दिन, 1947?
 *   ज़रूरत, फ़ैसला, सड़क पर पढ़ाई (अंक 10)! */
static const char kHindi[] =
    "\xE0\xA4\xAD\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA4\xA4 \xE0\xA4\x8F\xE0\xA4\x95 \xE0\xA4\xB5\xE0\xA4\xBF\xE0\xA4\xB6"
    "\xE0\xA4\xBE\xE0\xA4\xB2 \xE0\xA4\xA6\xE0\xA5\x87\xE0\xA4\xB6 \xE0\xA4\xB9\xE0\xA5\x88\xE0\xA5\xA4 \xE0\xA4\xAF"
    "\xE0\xA4\xB9\xE0\xA4\xBE\xE0\xA4\x81 \xE0\xA4\x85\xE0\xA4\xA8\xE0\xA5\x87\xE0\xA4\x95 \xE0\xA4\xAD\xE0\xA4\xBE"
    "\xE0\xA4\xB7\xE0\xA4\xBE\xE0\xA4\x8F\xE0\xA4\x81 \xE0\xA4\xAC\xE0\xA5\x8B\xE0\xA4\xB2\xE0\xA5\x80 \xE0\xA4\x9C"
    "\xE0\xA4\xBE\xE0\xA4\xA4\xE0\xA5\x80 \xE0\xA4\xB9\xE0\xA5\x88\xE0\xA4\x82\xE0\xA5\xA4\n"
    "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF, \xE0\xA4\xA4"
    "\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xB6\xE0\xA5\x82\xE0\xA4\xB2 \xE0\xA4\x94\xE0\xA4\xB0 \xE0\xA4\x9C"
    "\xE0\xA5\x8D\xE0\xA4\x9E\xE0\xA4\xBE\xE0\xA4\xA8; \xE0\xA4\xB5\xE0\xA4\xBF\xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xAF"
    "\xE0\xA4\xBE\xE0\xA4\xB2\xE0\xA4\xAF, \xE0\xA4\xAC\xE0\xA5\x81\xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xA7\xE0\xA4\xBF,"
    " \xE0\xA4\x9A\xE0\xA4\xBF\xE0\xA4\xB9\xE0\xA5\x8D\xE0\xA4\xA8, \xE0\xA4\xA6\xE0\xA5\x8D\xE0\xA4\xB5\xE0\xA4\xBE"
    "\xE0\xA4\xB0\xE0\xA5\xA4\n"
    "\xE0\xA4\x8B\xE0\xA4\xB7\xE0\xA4\xBF \xE0\xA4\xA8\xE0\xA5\x87 \xE0\xA4\x95\xE0\xA5\x83\xE0\xA4\xB7\xE0\xA5\x8D"
    "\xE0\xA4\xA3 \xE0\xA4\x95\xE0\xA5\x80 \xE0\xA4\xAA\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xB0\xE0\xA5\x8D"
    "\xE0\xA4\xA5\xE0\xA4\xA8\xE0\xA4\xBE \xE0\xA4\x95\xE0\xA5\x80: 25 \xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xA8, 1947?\n"
    "\xE0\xA5\x9B\xE0\xA4\xB0\xE0\xA5\x82\xE0\xA4\xB0\xE0\xA4\xA4, \xE0\xA5\x9E\xE0\xA5\x88\xE0\xA4\xB8\xE0\xA4\xB2"
    "\xE0\xA4\xBE, \xE0\xA4\xB8\xE0\xA5\x9C\xE0\xA4\x95 \xE0\xA4\xAA\xE0\xA4\xB0 \xE0\xA4\xAA\xE0\xA5\x9D\xE0\xA4"
    "\xBE\xE0\xA4\x88 (\xE0\xA4\x85\xE0\xA4\x82\xE0\xA4\x95 10)!\n";

/* One input of each kind, along one chain from the text. */
static void make_inputs(const Text* hindi, Text input[HTML]) {
  input[UTF8] = make_text(UTF8, hindi->bytes, hindi->n);
  input[UTF16] = convert(export_of(utf82unicode), &input[UTF8]);
  input[ISCII] = convert(export_of(unicode2iscii), &input[UTF16]);
  input[FC] = convert(export_of(iscii2fc), &input[ISCII]);
  input[PCISCII] = convert(export_of(iscii2pciscii), &input[ISCII]);
  input[SEVENBIT] = convert(export_of(iscii2sevenbit), &input[ISCII]);
  input[PHONETIC] = convert(export_of(iscii2phonetic), &input[ISCII]);
}

static void free_inputs(Text input[HTML]) {
  for (int k = UTF8; k < HTML; ++k) free(input[k].bytes);
}

/* Every export's output from the text, each fed to every export that takes
 * its kind: each result reads back as the text. */
static void chains(void) {
  const Text hindi = make_text(UTF8, kHindi, strlen(kHindi));
  Text input[HTML];
  make_inputs(&hindi, input);
  Text document = convert(export_of(iscii2html), &input[ISCII]);
  CHECK(document.n > 0, "no document");

  for (size_t p = 0; p < EXPORTS; ++p) {
    const Export* producer = &kExports[p];
    Text made = convert(producer, &input[producer->from]);
    if (producer->to == HTML) {
      /* The document of a text does not depend on the export that asks. */
      CHECK(same(&made, &document), "%s: another document than QEXIscii2Html's", producer->name);
      free(made.bytes);
      continue;
    }
    Text said = read_back(&made);
    CHECK(same(&said, &hindi), "%s's output reads back as another text:\n%.*s", producer->name, (int)said.n,
          said.bytes);
    free(said.bytes);
    for (size_t c = 0; c < EXPORTS; ++c) {
      const Export* consumer = &kExports[c];
      if (consumer->from != made.kind) continue;
      Text result = convert(consumer, &made);
      if (consumer->to == HTML) {
        CHECK(same(&result, &document), "%s on %s's output: another document", consumer->name, producer->name);
      } else {
        Text back = read_back(&result);
        CHECK(same(&back, &hindi), "%s on %s's output reads back as another text:\n%.*s", consumer->name,
              producer->name, (int)back.n, back.bytes);
        free(back.bytes);
      }
      free(result.bytes);
    }
    free(made.bytes);
  }
  free_inputs(input);
  free(document.bytes);
  free(hindi.bytes);
}

/* A copy of a text in a heap buffer of exactly its size: its elements and,
 * when asked, its zero; not one byte more. */
static Text exact_copy(const Text* t, int terminated) {
  const size_t size = (t->n + (terminated ? 1 : 0)) * unit_of(t->kind);
  Text copy = {t->kind, t->n, malloc(size)};
  memcpy(copy.bytes, t->bytes, size);
  return copy;
}

/* Counts against what the caller hands in. */
static void counts(void) {
  const Text hindi = make_text(UTF8, kHindi, strlen(kHindi));
  Text input[HTML];
  make_inputs(&hindi, input);

  for (size_t i = 0; i < EXPORTS; ++i) {
    const Export* x = &kExports[i];
    const Text* t = &input[x->from];
    Text exact = exact_copy(t, 1);
    /* Past the text, by one, by a little, by the most an int holds; and no
     * count at all. */
    const long long bad[] = {(long long)t->n + 1, (long long)t->n + 7, INT_MAX, 0, -1, INT_MIN};
    for (size_t b = 0; b < sizeof bad / sizeof bad[0]; ++b) {
      const size_t room = room_for(t);
      char* out = malloc((room + 1) * unit_of(x->to));
      unsigned length = (unsigned)room;
      int error = -1;
      const int ok = x->call(&exact, (int)bad[b], out, &length, &error);
      CHECK(!ok && error == QEX_ERROR_COUNT, "%s, count %lld of a text of %zu: %d, error %d", x->name, bad[b], t->n,
            ok, error);
      free(out);
    }
    free(exact.bytes);
    /* A counted text needs no terminator: its elements and nothing after. */
    Text bare = exact_copy(t, 0);
    Text out, expected;
    int error;
    CHECK(run(x, &bare, room_for(t), &out, &error), "%s on a text without its zero: error %d", x->name, error);
    run(x, t, room_for(t), &expected, &error);
    CHECK(same(&out, &expected), "%s on a text without its zero: another result", x->name);
    free(out.bytes);
    free(expected.bytes);
    free(bare.bytes);
  }
  free_inputs(input);
  free(hindi.bytes);
}

/* A buffer filled with a pattern, to see what a call wrote into it. */
static char* patterned(size_t bytes) {
  char* b = malloc(bytes);
  memset(b, 0x55, bytes);
  return b;
}

static int untouched(const char* b, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i)
    if (b[i] != 0x55) return 0;
  return 1;
}

/* Languages whose data is not installed, and results that do not fit: the
 * call fails and the output is as it was. */
static void refusals(void) {
  const Text hindi = make_text(UTF8, kHindi, strlen(kHindi));
  Text input[HTML];
  make_inputs(&hindi, input);

  static const char* const kWithoutData[] = {"Tamil", "Bengali", "Gujarati", "Arabic"};
  for (int first = 0; first < 2; ++first) {
    for (size_t i = 0; i < EXPORTS; ++i) {
      const Export* x = &kExports[i];
      if (!x->language) continue;
      for (size_t l = 0; l < sizeof kWithoutData / sizeof kWithoutData[0]; ++l) {
        /* Once as the first call of the process's binding, once after Hindi. */
        if (first) api.UnInit();
        const Text* t = &input[x->from];
        const size_t room = room_for(t), bytes = (room + 1) * unit_of(x->to);
        char* out = patterned(bytes);
        unsigned length = (unsigned)room;
        int error = -1;
        language = kWithoutData[l];
        const int ok = x->call(t, (int)t->n, out, &length, &error);
        language = "Hindi";
        CHECK(!ok && error == QEX_ERROR_BINDING && untouched(out, bytes) && length == room,
              "%s in %s%s: %d, error %d", x->name, kWithoutData[l], first ? " as the first call" : "", ok, error);
        free(out);
      }
    }
  }
  /* Hindi still converts after them. */
  Text again = convert(export_of(unicode2iscii), &input[UTF16]);
  CHECK(same(&again, &input[ISCII]), "Hindi after the refused languages");
  free(again.bytes);

  /* A result one element longer than the room; the UTF-8 pair needs one
   * element more than its result. */
  for (size_t i = 0; i < EXPORTS; ++i) {
    const Export* x = &kExports[i];
    const Text* t = &input[x->from];
    Text full;
    int error;
    if (!run(x, t, room_for(t), &full, &error)) continue;  /* reported by chains() */
    const size_t needed = full.n, unit = unit_of(x->to);
    free(full.bytes);
    const size_t shortRooms[] = {needed - 1, is_utf8_pair(x) ? needed : needed / 2, 0};
    for (size_t s = 0; s < sizeof shortRooms / sizeof shortRooms[0]; ++s) {
      const size_t room = shortRooms[s], bytes = (room + 1) * unit;
      char* out = patterned(bytes);
      unsigned length = (unsigned)room;
      error = -1;
      const int ok = x->call(t, (int)t->n, out, &length, &error);
      if (is_utf8_pair(x))
        CHECK(!ok && error == QEX_ERROR_CONVERSION && length == room, "%s into %zu for %zu: %d, error %d, length %u",
              x->name, room, needed, ok, error, length);
      else
        CHECK(!ok && error == QEX_ERROR_BUFFER && length == needed, "%s into %zu for %zu: %d, error %d, length %u",
              x->name, room, needed, ok, error, length);
      CHECK(untouched(out, bytes), "%s wrote into a room of %zu for a result of %zu", x->name, room, needed);
      free(out);
    }
    /* And the room it asked for takes it. */
    const size_t room = needed + (is_utf8_pair(x) ? 1 : 0);
    Text fits;
    CHECK(run(x, t, room, &fits, &error) && fits.n == needed, "%s into the room it asked for: error %d", x->name,
          error);
    free(fits.bytes);
  }
  free_inputs(input);
  free(hindi.bytes);
}

/* What the header says of characters without a counterpart and of a
 * byte-order mark: each such character costs itself, not the text. */
static void substitutes(void) {
  /* na, A with macron (no ISCII bytes), ma; and a byte-order mark, swapped, before na ma. */
  const QEXWCHAR mixed[] = {0x0928, 0x0100, 0x092E, 0};
  const QEXWCHAR marked[] = {0xFFFE, 0x2809, 0x2E09, 0};
  char iscii[32];
  unsigned length = sizeof iscii - 1;
  int error = -1;
  CHECK(api.Unicode2Iscii("Hindi", mixed, 3, iscii, &length, &error, 1), "a character without ISCII: error %d", error);
  CHECK(length >= 3 && iscii[length - 2] == 0x1A && (unsigned char)iscii[length - 1] == 0xCC,
        "a character without ISCII: not SUB in its place");
  char plain[32];
  unsigned plainLength = sizeof plain - 1;
  const QEXWCHAR unmarked[] = {0x0928, 0x092E, 0};
  CHECK(api.Unicode2Iscii("Hindi", unmarked, 2, plain, &plainLength, &error, 1), "na ma: error %d", error);
  length = sizeof iscii - 1;
  CHECK(api.Unicode2Iscii("Hindi", marked, 3, iscii, &length, &error, 1) && length == plainLength &&
            memcmp(iscii, plain, length) == 0,
        "a swapped byte-order mark: not the text in the order it gives");
  /* ka, a byte ISCII does not define (0xFF), ka. */
  QEXWCHAR wide[8];
  length = 7;
  CHECK(api.Iscii2Unicode("Hindi", "\xB3\xFF\xB3", 3, wide, &length, &error, 1) && length == 3 && wide[1] == 0xFFFD,
        "an undefined ISCII byte: not U+FFFD in its place (error %d)", error);
}

static int is_phonetic(const Export* x) { return x->call == phonetic2iscii || x->call == iscii2phonetic; }

/* Runs an export on the first `count` elements of a text with room for any
 * result; the outcome as ok, error code and output. */
typedef struct {
  int ok, error;
  Text out;
} Outcome;

static Outcome outcome(const Export* x, const Text* in, size_t count) {
  Outcome r;
  Text view = {in->kind, count, in->bytes};
  r.ok = run(x, &view, room_for(in), &r.out, &r.error);
  return r;
}

static int same_outcome(const Outcome* a, const Outcome* b) {
  return a->ok == b->ok && a->error == b->error && (!a->ok || same(&a->out, &b->out));
}

/* Every language the suite accepts, English included, and every export: a
 * text in a heap buffer of exactly its count elements, with no terminator,
 * converts exactly those elements, and a shorter count converts the text cut
 * there, as a buffer of that size alone does. A language without a path for
 * an export (English has no phonetic keyboard) is refused with a code and the
 * output left as it was: never less text with success. */
static void every_language(void) {
  static const char* const kNames[] = {"English",  "Hindi",   "Marathi",  "Bengali",   "Tamil",
                                       "Telugu",   "Assamese", "Oriya",   "Kannada",   "Malayalam",
                                       "Gujarati", "Punjabi",  "Sanskrit", "Arabic"};
  /* English as people write it: blanks, digits and marks first. */
  static const char kEnglish[] = "  42 apples, 7 pears; (naive) \"Hello world\" - 3.5% off!\tEnd.\n";
  int accepted = 0;
  for (size_t l = 0; l < sizeof kNames / sizeof kNames[0]; ++l) {
    const int english = l == 0;
    language = kNames[l];
    font = english ? "" : "HINtarv0";
    /* Languages whose data is not installed are refused (refusals()). */
    QEXWCHAR probe[4];
    unsigned probeLength = 3;
    int error = -1;
    if (!api.Iscii2Unicode(language, "a", 1, probe, &probeLength, &error, 1) && error == QEX_ERROR_BINDING) continue;
    ++accepted;
    const char* source = english ? kEnglish : kHindi;
    Text input[HTML];
    input[UTF8] = make_text(UTF8, source, strlen(source));
    input[UTF16] = convert(export_of(utf82unicode), &input[UTF8]);
    input[ISCII] = convert(export_of(unicode2iscii), &input[UTF16]);
    input[FC] = convert(export_of(iscii2fc), &input[ISCII]);
    input[PCISCII] = convert(export_of(iscii2pciscii), &input[ISCII]);
    input[SEVENBIT] = convert(export_of(iscii2sevenbit), &input[ISCII]);
    /* Phonetic text: the language's own where it has it, else Roman words. */
    Text phonetic;
    if (run(export_of(iscii2phonetic), &input[ISCII], room_for(&input[ISCII]), &phonetic, &error)) {
      input[PHONETIC] = phonetic;
    } else {
      free(phonetic.bytes);
      input[PHONETIC] = make_text(PHONETIC, "namaste 12, duniyA!", 19);
    }
    for (size_t i = 0; i < EXPORTS; ++i) {
      const Export* x = &kExports[i];
      const Text* t = &input[x->from];
      Text bare = exact_copy(t, 0);
      const size_t room = room_for(t), bytes = (room + 1) * unit_of(x->to);
      char* out = patterned(bytes);
      unsigned length = (unsigned)room;
      error = -1;
      const int ok = x->call(&bare, (int)bare.n, out, &length, &error);
      if (english && is_phonetic(x)) {
        CHECK(!ok && error == QEX_ERROR_LANGUAGE && untouched(out, bytes) && length == room,
              "%s in English: %d, error %d, length %u", x->name, ok, error, length);
      } else {
        CHECK(ok && error == 0 && (length > 0 || x->to == HTML), "%s in %s on a text without its zero: %d, error %d",
              x->name, language, ok, error);
        Outcome whole = outcome(x, t, t->n);
        Text got = {x->to, ok ? length : 0, out};
        CHECK(whole.ok && same(&whole.out, &got), "%s in %s: another result without the zero", x->name, language);
        free(whole.out.bytes);
      }
      free(out);
      /* A shorter count: the text cut there, read from a buffer of exactly
       * that size, and from the whole buffer. */
      const size_t cuts[] = {1, t->n / 3, t->n - 1};
      for (size_t c = 0; c < sizeof cuts / sizeof cuts[0]; ++c) {
        if (cuts[c] < 1 || cuts[c] >= t->n) continue;
        Text cut = {t->kind, cuts[c], bare.bytes};
        Text alone = exact_copy(&cut, 0);
        Outcome fromWhole = outcome(x, &bare, cuts[c]);
        Outcome fromAlone = outcome(x, &alone, cuts[c]);
        CHECK(same_outcome(&fromWhole, &fromAlone), "%s in %s, count %zu of %zu: not the text cut there (%d/%d, %d/%d)",
              x->name, language, cuts[c], t->n, fromWhole.ok, fromAlone.ok, fromWhole.error, fromAlone.error);
        if (!english || !is_phonetic(x))
          CHECK(!fromWhole.ok || x->to != PCISCII || fromWhole.out.n == cuts[c], "%s, count %zu: %zu bytes", x->name,
                cuts[c], fromWhole.out.n);
        free(fromWhole.out.bytes);
        free(fromAlone.out.bytes);
        free(alone.bytes);
      }
      free(bare.bytes);
    }
    free_inputs(input);
  }
  language = "Hindi";
  font = "HINtarv0";
  CHECK(accepted >= 2, "only %d languages accepted", accepted);
}

/* Texts that hold markup alone, and control bytes: the same answer on every
 * route. */
static void empties(void) {
  int error = -1;
  char out[64];
  unsigned length;
  /* A joiner that joins nothing, a byte-order mark: no ISCII and no font
   * code, both TRUE and empty. */
  static const QEXWCHAR kMarkupOnly[][2] = {{0x200C, 0}, {0xFEFF, 0}, {0x200B, 0}};
  for (size_t i = 0; i < sizeof kMarkupOnly / sizeof kMarkupOnly[0]; ++i) {
    length = sizeof out - 1;
    const int toIscii = api.Unicode2Iscii("Hindi", kMarkupOnly[i], 1, out, &length, &error, 1);
    CHECK(toIscii && error == 0 && length == 0, "U+%04X to ISCII: %d, error %d, length %u", kMarkupOnly[i][0], toIscii,
          error, length);
    length = sizeof out - 1;
    const int toFc = api.Unicode2FC(kMarkupOnly[i], 1, "Hindi", "", out, &length, &error, 1);
    CHECK(toFc && error == 0 && length == 0, "U+%04X to font code: %d, error %d, length %u", kMarkupOnly[i][0], toFc,
          error, length);
  }
  /* ISCII of escapes alone: empty in UTF-16 and in font code alike. */
  static const char* const kEscapesOnly[] = {"\xEF\x42", "\xEF\x30\xEF\x42", "\x02\xEF\x42\x1E"};
  for (size_t i = 0; i < sizeof kEscapesOnly / sizeof kEscapesOnly[0]; ++i) {
    const int n = (int)strlen(kEscapesOnly[i]);
    QEXWCHAR wide[16];
    length = 15;
    const int toUnicode = api.Iscii2Unicode("Hindi", kEscapesOnly[i], n, wide, &length, &error, 1);
    const int e1 = error;
    const unsigned l1 = length;
    length = sizeof out - 1;
    const int toFc = api.Iscii2FC("Hindi", "", kEscapesOnly[i], n, out, &length, &error);
    CHECK(toUnicode && toFc && e1 == 0 && error == 0 && length == 0 && (l1 == 0 || kEscapesOnly[i][0] == 2),
          "escapes alone #%zu: to UTF-16 %d (error %d), to font code %d (error %d, length %u)", i, toUnicode, e1, toFc,
          error, length);
  }
  /* Tab and VT: the two routes to font code leave out the same bytes, and
   * keep the tab (between digits: the font has no code for a Latin letter). */
  const QEXWCHAR kControls[] = {'1', '\t', 0x0915, 0x0B, '2', 0x1E, 0x0916, 0};
  char viaIscii[64], iscii[64], direct[64];
  unsigned isciiLength = sizeof iscii - 1, viaLength = sizeof viaIscii - 1, directLength = sizeof direct - 1;
  CHECK(api.Unicode2Iscii("Hindi", kControls, 7, iscii, &isciiLength, &error, 1), "controls to ISCII: error %d", error);
  CHECK(api.Iscii2FC("Hindi", "", iscii, (int)isciiLength, viaIscii, &viaLength, &error), "ISCII to font code: %d",
        error);
  CHECK(api.Unicode2FC(kControls, 7, "Hindi", "", direct, &directLength, &error, 1), "controls to font code: %d",
        error);
  CHECK(viaLength == directLength && memcmp(viaIscii, direct, directLength) == 0,
        "the two routes to font code differ: %u and %u bytes", viaLength, directLength);
  CHECK(memchr(direct, '\t', directLength) && !memchr(direct, 0x0B, directLength) &&
            !memchr(direct, 0x1E, directLength),
        "font code keeps the tab and leaves out VT and 0x1E");
}

/* Every export and its twin, given no output: FALSE with QEX_ERROR_BUFFER,
 * and nothing written, whatever the room said and whatever the text. */
static void null_outputs(void* module) {
  static const char* const kNames[] = {"QEXIscii2FC",      "QEXFC2Iscii",        "QEXIscii2Unicode",
                                       "QEXUnicode2Iscii", "QEXUnicode2UTF8",    "QEXUTF82Unicode",
                                       "QEXFC2Unicode",    "QEXUnicode2FC",      "QEXPCISCII2ISCII",
                                       "QEXISCII2PCISCII", "QEX7BITISCII2ISCII", "QEXISCII27BITISCII",
                                       "QEXPhonetic2Iscii", "QEXIscii2Phonetic", "QEXIscii2Html",
                                       "QEXIscii2HtmlEx",  "QEXIscii2RTF",       "QEXIscii2RTFEx"};
  const Text hindi = make_text(UTF8, kHindi, strlen(kHindi));
  Text input[HTML];
  make_inputs(&hindi, input);
  /* The markup-only texts too: an empty result goes nowhere either. */
  static const QEXWCHAR kJoiner[] = {0x200C, 0};
  static const char kEscape[] = "\xEF\x42";
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    for (int twin = 0; twin < 2; ++twin) {
      char name[64];
      snprintf(name, sizeof name, "%s%s", kNames[i], twin ? "Ptr" : "");
      void* f = bind(module, name);
      for (int markup = 0; markup < 2; ++markup) {
        for (size_t r = 0; r < 2; ++r) {
          unsigned length = r ? 0u : 100000u;
          int error = -1, ok = -1;
          const Text* latin = &input[SEVENBIT];
          const Text* iscii = &input[ISCII];
          const Text* wide = &input[UTF16];
          const Text* fc = &input[FC];
          const char* bytes = markup ? kEscape : iscii->bytes;
          const int n = markup ? 2 : (int)iscii->n;
          const QEXWCHAR* units = markup ? kJoiner : W(wide);
          const int un = markup ? 1 : (int)wide->n;
          if (i == 0) ok = ((QEXIscii2FCProc)f)("Hindi", "", bytes, n, NULL, &length, &error);
          if (i == 1) ok = ((QEXFC2IsciiProc)f)("Hindi", "", fc->bytes, (int)fc->n, NULL, &length, &error);
          if (i == 2) ok = ((QEXIscii2UnicodeProc)f)("Hindi", bytes, n, NULL, &length, &error, 1);
          if (i == 3) ok = ((QEXUnicode2IsciiProc)f)("Hindi", units, un, NULL, &length, &error, 1);
          if (i == 4) ok = ((QEXUnicode2UTF8Proc)f)(units, un, NULL, &length, &error, 1);
          if (i == 5) ok = ((QEXUTF82UnicodeProc)f)(kHindi, (int)strlen(kHindi), NULL, &length, &error, 1);
          if (i == 6) ok = ((QEXFC2UnicodeProc)f)("Hindi", "", fc->bytes, (int)fc->n, NULL, &length, &error, 1);
          if (i == 7) ok = ((QEXUnicode2FCProc)f)(units, un, "Hindi", "", NULL, &length, &error, 1);
          if (i >= 8 && i <= 11) ok = ((QEXPCISCII2ISCIIProc)f)(i == 10 ? latin->bytes : bytes, i == 10 ? (int)latin->n : n,
                                                                NULL, &length, &error);
          if (i == 12) ok = ((QEXPhonetic2IsciiProc)f)("Hindi", input[PHONETIC].bytes, (int)input[PHONETIC].n, NULL,
                                                       &length, &error);
          if (i == 13) ok = ((QEXIscii2PhoneticProc)f)("Hindi", bytes, n, NULL, &length, &error);
          if (i == 14 || i == 16) ok = ((QEXIscii2HtmlProc)f)("Hindi", "", bytes, n, NULL, &length, &error);
          if (i == 15 || i == 17)
            ok = ((QEXIscii2HtmlExProc)f)("Hindi", "", "", 0, 0, bytes, n, NULL, &length, &error);
          CHECK(!ok && error == QEX_ERROR_BUFFER, "%s with no output (%s text, room %u): %d, error %d", name,
                markup ? "a markup-only" : "a", r ? 0u : 100000u, ok, error);
        }
      }
    }
  }
  free_inputs(input);
  free(hindi.bytes);
}

/* The HTML of a request depends on the request alone: each request of a set
 * (languages, fonts, sizes and texts, Hindi and English with and without
 * escapes) made after every other one, and before and after a change of
 * language, gives the document the same request gives first after a fresh
 * binding. */
typedef struct {
  const char* language;
  const char* indianFont;
  const char* englishFont;
  int indianSize, englishSize;
  const char* text;
} HtmlRequest;

static const HtmlRequest kHtmlRequests[] = {
    {"English", "", "", 0, 0, "abc \xFA\xE7 d"},
    {"English", "", "", 0, 0, "\xEF\x42\xC6\xCC"},
    {"English", "", "Verdana", 0, 12, "only English"},
    {"Hindi", "", "", 0, 0, "abc \xFA\xE7 d"},
    {"Hindi", "", "", 0, 0, "\xC6\xCC\xD7\xE8\xC2\xE1 \xF2\xF1"},
    {"Hindi", "", "", 0, 0, "\xEF\x41\x80 abc \xEF\x42\xC6\xCC"},
    {"Hindi", "HINtarv0", "Georgia", 24, 14, "\xC6\xCC and English"},
    {"Hindi", "", "", 0, 0, "\xEF\x30\xC6\xEF\x30\xCC"},
    {"English", "", "", 0, 0, "\xEF\x42\xA4\xE0 \xF0\xBF"},
    {"Hindi", "", "", 0, 0, "  \xEA"},
    {"English", "", "Arial", 8, 8, "\xEF\x40" "abc"},
    {"Hindi", "", "", 0, 0, "\xEF\x40\xC6 \xEF\x41 x"},
};
#define HTML_REQUESTS (sizeof kHtmlRequests / sizeof kHtmlRequests[0])

static Text html_of(const HtmlRequest* r) {
  Text out = {HTML, 0, calloc(65537, 1)};
  unsigned length = 65536;
  int error = -1;
  const int ok = api.Iscii2HtmlEx(r->language, r->indianFont, r->englishFont, r->indianSize, r->englishSize, r->text,
                                  (int)strlen(r->text), out.bytes, &length, &error);
  CHECK(ok, "HTML of \"%s\" in %s: error %d", r->text, r->language, error);
  out.n = ok ? length : 0;
  return out;
}

static void html_requests(void) {
  Text fresh[HTML_REQUESTS];
  for (size_t b = 0; b < HTML_REQUESTS; ++b) {
    api.UnInit();
    fresh[b] = html_of(&kHtmlRequests[b]);
  }
  int differ = 0, pairs = 0;
  for (size_t a = 0; a < HTML_REQUESTS; ++a) {
    api.UnInit();
    Text first = html_of(&kHtmlRequests[a]);
    free(first.bytes);
    for (size_t b = 0; b < HTML_REQUESTS; ++b) {
      /* b after a, and a again after b */
      Text after = html_of(&kHtmlRequests[b]);
      Text again = html_of(&kHtmlRequests[a]);
      pairs += 2;
      if (!same(&after, &fresh[b])) {
        ++differ;
        CHECK(0, "request %zu after request %zu: another document than after a fresh binding", b, a);
      }
      if (!same(&again, &fresh[a])) {
        ++differ;
        CHECK(0, "request %zu after request %zu: another document than after a fresh binding", a, b);
      }
      free(after.bytes);
      free(again.bytes);
    }
  }
  printf("html requests: %d request pairs compared with a fresh binding, %d differ\n", pairs, differ);
  for (size_t b = 0; b < HTML_REQUESTS; ++b) free(fresh[b].bytes);
}

/* Ids 0 to 13 name the languages of the header; no other id has a name. */
static void language_names(void) {
  static const char* const kNames[] = {"English",  "Hindi",   "Marathi",  "Bengali",   "Tamil",
                                       "Telugu",   "Assamese", "Oriya",   "Kannada",   "Malayalam",
                                       "Gujarati", "Punjabi",  "Sanskrit", "Arabic"};
  CHECK(api.CnvApiInit(), "QEXCnvApiInit");
  const int ids[] = {INT_MIN, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, INT_MAX};
  for (size_t i = 0; i < sizeof ids / sizeof ids[0]; ++i) {
    const int id = ids[i];
    char name[64];
    memset(name, 0x55, sizeof name);
    unsigned length = sizeof name - 1;
    int error = -1;
    const int ok = api.GetLanguageName(id, name, &length, &error);
    if (id >= 0 && id <= 13)
      CHECK(ok && error == 0 && strcmp(name, kNames[id]) == 0 && length == strlen(kNames[id]), "id %d: %d, error %d",
            id, ok, error);
    else
      CHECK(!ok && error == QEX_ERROR_LANGUAGE && untouched(name, sizeof name), "id %d: %d, error %d", id, ok, error);
  }
}

/* One export alone in a fresh process (c_caller LIBRARY fresh NAME). The
 * buffers a conversion makes for itself keep their room between calls and
 * grow with a larger call; so each call here is as large as the largest
 * before it, and each is made with buffers of exactly its own size, as the
 * first call of a process is: every one-element text (the first of them the
 * process's first call), two-element texts, texts of three to 64 elements,
 * and last a text of 64 Ki elements, the largest (for the HTML exports, a
 * sample of each). The input lies in a heap
 * block of exactly its elements, without a zero; the output has the room its
 * kind may need. A success has code 0, a failure a code. */
static unsigned long long fresh_seed = 96;
static unsigned fresh_random(void) {
  fresh_seed = fresh_seed * 6364136223846793005ULL + 1442695040888963407ULL;
  return (unsigned)(fresh_seed >> 33);
}

static void fresh_call(const Export* x, const unsigned* elements, size_t n) {
  const size_t unit = unit_of(x->from);
  Text in = {x->from, n, malloc(n * unit)};
  for (size_t i = 0; i < n; ++i) {
    if (unit == 1) in.bytes[i] = (char)elements[i];
    else ((QEXWCHAR*)in.bytes)[i] = (QEXWCHAR)elements[i];
  }
  const size_t room = room_for(&in);
  char* out = malloc((room + 1) * unit_of(x->to));
  unsigned length = (unsigned)room;
  int error = -1;
  const int ok = x->call(&in, (int)n, out, &length, &error);
  CHECK(ok ? error == 0 : error > 0, "%s on a text of %zu elements (first %04X): %d with error %d", x->name, n,
        elements[0], ok, error);
  free(out);
  free(in.bytes);
}

static void fresh(const char* name) {
  const Export* x = NULL;
  for (size_t i = 0; i < EXPORTS; ++i)
    if (strcmp(kExports[i].name, name) == 0) x = &kExports[i];
  for (size_t i = 0; i < sizeof kFreshOnly / sizeof kFreshOnly[0]; ++i)
    if (strcmp(kFreshOnly[i].name, name) == 0) x = &kFreshOnly[i];
  if (!x) {
    CHECK(0, "no export %s", name);
    return;
  }
  /* The elements: every byte but the zero; for UTF-16 the Latin-1 range, the
   * Devanagari block, lone surrogates, the byte-order marks, a noncharacter
   * and the joiners. The first is a byte ISCII leaves open. */
  static unsigned elements[512];
  size_t count = 0;
  if (unit_of(x->from) == 1) {
    elements[count++] = 0x80;
    for (unsigned b = 1; b < 256; ++b)
      if (b != 0x80) elements[count++] = b;
  } else {
    const unsigned extra[] = {0x0080, 0xD800, 0xDC00, 0xDBFF, 0xDFFF, 0xFEFF, 0xFFFE, 0xFFFD, 0xFFFF, 0x200C, 0x200D};
    for (size_t i = 0; i < sizeof extra / sizeof extra[0]; ++i) elements[count++] = extra[i];
    for (unsigned u = 1; u < 0x100; ++u)
      if (u != 0x80) elements[count++] = u;
    for (unsigned u = 0x0900; u < 0x0980; ++u) elements[count++] = u;
  }
  /* An HTML document takes an editor's text object a call: a sample. */
  const size_t step = x->to == HTML ? 16 : 1;
  for (size_t i = 0; i < count; i += step) fresh_call(x, &elements[i], 1);
  static unsigned text[65536];
  for (size_t i = 0; i < 1024 / step; ++i) {
    text[0] = elements[fresh_random() % count];
    text[1] = elements[fresh_random() % count];
    fresh_call(x, text, 2);
  }
  for (size_t n = 3; n <= 64; n += step == 1 ? 1 : 15)
    for (int k = 0; k < (step == 1 ? 8 : 1); ++k) {
      for (size_t i = 0; i < n; ++i) text[i] = elements[fresh_random() % count];
      fresh_call(x, text, n);
    }
  for (size_t i = 0; i < 65536; ++i) text[i] = elements[fresh_random() % count];
  fresh_call(x, text, 65536);
}

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && !(argc == 4 && strcmp(argv[2], "fresh") == 0)) {
    fprintf(stderr, "usage: c_caller LIBRARY [CHECK | fresh EXPORT]\n");
    return 2;
  }
  void* module = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    fprintf(stderr, "%s\n", dlerror());
    return 1;
  }
#define BIND(field, name) *(void**)&api.field = bind(module, name)
  BIND(Iscii2FC, "QEXIscii2FC");
  BIND(FC2Iscii, "QEXFC2Iscii");
  BIND(Iscii2Unicode, "QEXIscii2Unicode");
  BIND(Unicode2Iscii, "QEXUnicode2Iscii");
  BIND(Unicode2UTF8, "QEXUnicode2UTF8");
  BIND(UTF82Unicode, "QEXUTF82Unicode");
  BIND(FC2Unicode, "QEXFC2Unicode");
  BIND(Unicode2FC, "QEXUnicode2FC");
  BIND(PCISCII2ISCII, "QEXPCISCII2ISCII");
  BIND(ISCII2PCISCII, "QEXISCII2PCISCII");
  BIND(SevenBit2ISCII, "QEX7BITISCII2ISCII");
  BIND(ISCII2SevenBit, "QEXISCII27BITISCII");
  BIND(Phonetic2Iscii, "QEXPhonetic2Iscii");
  BIND(Iscii2Phonetic, "QEXIscii2Phonetic");
  BIND(Iscii2Html, "QEXIscii2Html");
  BIND(Iscii2HtmlEx, "QEXIscii2HtmlEx");
  BIND(Iscii2RTF, "QEXIscii2RTF");
  BIND(Iscii2RTFEx, "QEXIscii2RTFEx");
  BIND(CnvApiInit, "QEXCnvApiInit");
  BIND(UnInit, "QEXUnInit");
  BIND(GetLanguageName, "QEXGetLanguageName");
  if (argc == 4) {
    fresh(argv[3]);
    api.UnInit();
    printf("fresh %s: %s\n", argv[3], failures ? "FAILED" : "passed");
    dlclose(module);
    return failures ? 1 : 0;
  }

  struct {
    const char* name;
    void (*run)(void);
  } checks[] = {{"chains", chains}, {"counts", counts}, {"refusals", refusals},
                {"substitutes", substitutes}, {"names", language_names}, {"languages", every_language},
                {"empties", empties}, {"html", html_requests}};
  for (size_t i = 0; i < sizeof checks / sizeof checks[0]; ++i) {
    if (argc == 3 && strcmp(argv[2], checks[i].name) != 0) continue;
    const int before = failures;
    checks[i].run();
    api.UnInit();
    printf("%s: %s\n", checks[i].name, failures == before ? "passed" : "FAILED");
  }
  if (argc != 3 || strcmp(argv[2], "nulls") == 0) {
    const int before = failures;
    null_outputs(module);
    api.UnInit();
    printf("nulls: %s\n", failures == before ? "passed" : "FAILED");
  }
  dlclose(module);
  return failures ? 1 : 0;
}
