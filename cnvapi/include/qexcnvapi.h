/* qexcnvapi.h: the text conversion API of the Indian-language suite
 * (qexcnvapi.so), for programs in C or C++.
 *
 * The library converts text between ISCII (8-bit script code, which may carry
 * ACII attribute escapes: byte 0xEF and one more byte), the 8-bit glyph code of
 * a display font ("FC"), UTF-16, UTF-8, PC-ISCII, 7-bit ISCII and phonetic
 * Roman text, and renders ISCII as an HTML or RTF document. It finds the
 * suite's script engine and editor engine through the installation ini pair
 * and binds them on first use.
 *
 * Languages are passed by name: "English", "Hindi", "Marathi", "Bengali",
 * "Tamil", "Telugu", "Assamese", "Oriya", "Kannada", "Malayalam", "Gujarati",
 * "Punjabi", "Sanskrit", "Arabic" (any letter case), whose ids are 0 to 13 in
 * this order. Only languages whose data is installed can be used: a conversion
 * in another fails with QEX_ERROR_BINDING. A name the engine does not know
 * fails the same way, and so does the empty name once the engine is bound;
 * the call that binds it with the empty name binds every language and then
 * finds none of that name: QEX_ERROR_LANGUAGE. Fonts are passed by face name; an
 * empty name means the language's default display font.
 *
 * Each conversion's output is valid input to the conversions that take its
 * kind. ISCII may carry escapes anywhere (the UTF-16 conversion starts its
 * ISCII with a script escape); the display font's code and phonetic Roman text
 * have no room for them, and the conversions into those leave them out.
 *
 * Every conversion returns nonzero on success and 0 on failure, and sets the
 * int its error argument points to: 0 on entry, one of QEX_ERROR_* on failure.
 * The error argument is the last one, or the last but one where a UTF-16
 * byte-order flag follows.
 *
 * Buffers: an input is given with its element count (bytes for 8-bit text,
 * 16-bit units for UTF-16). The count must be at least 1 and no larger than the
 * input's zero-terminated length. The output comes with a pointer to an
 * unsigned in/out length: on entry the output's capacity in elements, not
 * counting the terminating zero (the buffer holds that many elements plus
 * one); on success the number of elements written, without the zero, which is
 * written after them. When a result does not fit, nothing is written: the
 * error is QEX_ERROR_BUFFER and the length holds the elements needed, so the
 * call can be repeated with a larger buffer. The UTF-8 conversions are the
 * exception: their result must be at least one element shorter than the
 * capacity, and otherwise they fail with QEX_ERROR_CONVERSION, writing nothing
 * and leaving the length as it was. A call that fails for another reason may
 * have written into the output.
 *
 * Every conversion converts exactly the first count elements of its input,
 * and reads no further than its count or its terminating zero, whichever
 * comes first; so a count past the text's end gives QEX_ERROR_COUNT, however
 * large, and a counted text needs no terminator.
 *
 * One input gives one answer on every route. A text that holds what stands
 * for no character is refused alike wherever it goes: an EXT (0xF0) with
 * nothing after it to extend (EXT extends only the bytes of its two signs,
 * 0xB8 and 0xBF: at the end of the count, before a blank, a digit, an
 * escape, or any other letter or sign, it extends nothing) fails with
 * QEX_ERROR_CONVERSION on every route that reads ISCII as characters (to
 * UTF-16, font code, phonetic text, HTML and RTF), and phonetic text that
 * would read as one is refused alike; PC-ISCII and 7-bit ISCII carry it as
 * they carry every byte. An escape cut off at the end of the count, and an
 * escape to another script with no letter of that script after it, are
 * markup with nothing to mark: every such route answers as it answers the
 * text without them. A byte-order mark in front of UTF-16 tells its byte
 * order on every route that reads UTF-16, whatever the flag says. Markup
 * (escapes, the attribute control bytes, a character that shows nothing
 * outside an Indian word, a byte-order mark) is no character: the routes
 * that have no room for it leave it out, so that markup alone gives them an
 * empty result, TRUE with length 0: UTF-16 to ISCII and to font code (a
 * character that shows nothing, a byte-order mark), ISCII to font code and
 * to phonetic text (escapes and
 * attribute bytes), ISCII to UTF-16 (escapes; the attribute bytes are control
 * characters there). UTF-8 keeps a byte-order mark as the character it is,
 * PC-ISCII and 7-bit ISCII keep every byte, and an HTML document of markup
 * alone is a page without text.
 *
 * UTF-16 byte order: a nonzero flag means little-endian (the machine's order),
 * 0 big-endian.
 *
 * Each conversion has a twin whose name ends in "Ptr", with the same
 * arguments; the twins log a null length or error pointer by name. Both forms
 * return 0 and set nothing when either pointer is null.
 *
 * One state serves the whole process and nothing is locked: calls must not
 * overlap on several threads. QEXUnInit releases the engines; the next call
 * binds them again. */
#ifndef QEXCNVAPI_H
#define QEXCNVAPI_H

#ifdef QEXCNVAPI_BUILD
#define QEXAPI __attribute__((visibility("default")))
#else
#define QEXAPI
#endif

/* The error codes. */
enum {
  QEX_ERROR_NONE = 0,       /* success; also a language query made before anything was bound */
  QEX_ERROR_LANGUAGE = 1,   /* no such language: the empty name in the call that binds, an id without a
                               name, or a language without a phonetic keyboard on the phonetic routes
                               (a name the engine does not know gives QEX_ERROR_BINDING) */
  QEX_ERROR_FONT = 2,       /* the font does not belong to the language's script */
  QEX_ERROR_BUFFER = 3,     /* the output is too small or missing; the length holds the size needed */
  QEX_ERROR_BINDING = 4,    /* the script engine, the language or the HTML/RTF engine could not be bound */
  QEX_ERROR_CONVERSION = 5, /* the conversion produced nothing or reported failure */
  QEX_ERROR_MEMORY = 6,     /* memory ran out, or the conversion failed inside */
  QEX_ERROR_INPUT = 7,      /* the input is missing, a font name is empty, a font size is too large, or
                               QEXGetLanguage's name is empty (for a conversion's language name see above) */
  QEX_ERROR_COUNT = 8       /* the count is 0 or larger than the input */
};

/* Values of the UTF-16 byte-order flag. */
#define QEX_BIG_ENDIAN 0
#define QEX_LITTLE_ENDIAN 1

/* A UTF-16 code unit. */
typedef unsigned short QEXWCHAR;

#ifdef __cplusplus
/* The suite's logging interface: a program that has one may hand it in with
 * QEXCnvApiInitLog; it is never deleted by the library. */
class ILogMessage;
extern "C" {
#else
typedef struct ILogMessage ILogMessage;
#endif

/* Declares a conversion, its "Ptr" twin and the pointer types of both (for
 * programs that load the library at run time): QEXIscii2FC, QEXIscii2FCPtr,
 * QEXIscii2FCProc. */
#define QEX_CONVERSION(name, params) \
  QEXAPI int name params;            \
  QEXAPI int name##Ptr params;       \
  typedef int(*name##Proc) params;

/* ISCII and the glyph code of a display font. The font's code has no room
 * for ACII's markup: the escapes (0xEF and the byte after it) and the
 * attribute control bytes 0x02, 0x03, 0x0B, 0x1E and 0x1F are left out, here
 * and in QEXUnicode2FC alike; every other byte (a tab, a line break, SUB) is
 * text and converts. A text that holds letters of another script than the
 * font's (a letter after that script's escape, the escape alone being
 * markup; or code page 1252 letters after the Roman escape, in an Indian
 * language) fails with QEX_ERROR_CONVERSION: the
 * font would draw them, and its code read back, as letters of its own script.
 * So does a text of an Indian language that holds ASCII letters (English
 * words, an e-mail address), wherever they stand: the display font draws
 * letters of its own at those codes (0x61 is PHA), and there is no code that
 * draws a Latin letter; and so does a byte the language's ISCII defines no
 * character for (one QEXIscii2Unicode gives as U+FFFD). The rest of ASCII
 * (digits, punctuation, blanks, line ends, control bytes) passes as its
 * bytes, which the font draws as themselves. The display font draws the
 * script's digits and the ASCII digits with the same codes, which read back
 * as ASCII digits. The
 * font keeps an explicit halant (halant and ZWNJ; ISCII's halant twice), a
 * soft halant (halant and ZWJ; ISCII's halant and nukta) and a plain halant
 * apart where they draw apart (a visible halant, a half form, a conjunct), and
 * QEXFC2Iscii reads each shape back as the halant it draws, and a sign the
 * font draws on its placeholder after a letter (INV and the sign: a joiner,
 * or a slip, before it) on INV: the font code the library writes reads back
 * as text that draws as it, whatever stands between its words (blanks, line
 * ends, punctuation, digits, joiners, or nothing); where two ways draw alike,
 * as the plain halant, or else the explicit one. A font code
 * that the font gives no letter for, alone or after a letter, fails with
 * QEX_ERROR_CONVERSION. */
QEX_CONVERSION(QEXIscii2FC, (const char* language, const char* font, const char* text, int count, char* output,
                             unsigned* length, int* error))
QEX_CONVERSION(QEXFC2Iscii, (const char* language, const char* font, const char* text, int count, char* output,
                             unsigned* length, int* error))

/* ISCII and UTF-16. The ISCII produced may carry script escapes. The
 * scripts' digits are ISCII's digits 0xF1 to 0xFA; Devanagari's abbreviation
 * sign and anudatta are EXT (0xF0) with 0xBF and 0xB8, and its short A is
 * 0xA4 0xE0, as ICU's ISCII converter has them; the no-break space is 0xA0
 * in every script, as there. The other characters of code page 1252 are
 * English: they follow the Roman escape 0xEF 0x41 as their bytes (the escape
 * reads what follows as English, code page 1252, until the next script
 * escape). A character ISCII cannot hold becomes SUB (0x1A), and a byte ISCII
 * does not define U+FFFD: each costs itself, not the text. The characters
 * that show nothing (Unicode's default ignorable code points: the joiners,
 * the zero width space, the direction marks and isolates, the variation
 * selectors, the soft hyphen, the tag characters...) are read by the Indian
 * word they stand in: after a halant a ZWJ is ISCII's soft halant (halant
 * and nukta) and each other one its explicit halant (the halant twice), as
 * ZWNJ, for a browser draws the halant visible there; elsewhere among a
 * word's letters a ZWJ is INV (0xD9), as in ICU's converter; anywhere else
 * (beside Latin letters, in an emoji sequence, at the start, after a blank)
 * each joins nothing and shows nothing, and is left out. INV where it starts
 * a word (at the start, after a blank, a mark or a Latin letter) is the
 * dotted circle U+25CC, which the display font and a browser draw there (a
 * sign shown alone stands on it), and the dotted circle there is INV; among a
 * word's letters INV is a ZWJ, and after a halant it reads back as the soft
 * halant, which Unicode writes alike. */
QEX_CONVERSION(QEXIscii2Unicode, (const char* language, const char* text, int count, QEXWCHAR* output,
                                  unsigned* length, int* error, int littleEndian))
QEX_CONVERSION(QEXUnicode2Iscii, (const char* language, const QEXWCHAR* text, int count, char* output,
                                  unsigned* length, int* error, int littleEndian))

/* UTF-16 and UTF-8. A sequence that is not UTF-8, or is cut off at the end
 * of the count, becomes U+FFFD. A byte-order mark in front of the UTF-16
 * tells its order and is written as the character U+FEFF. */
QEX_CONVERSION(QEXUnicode2UTF8, (const QEXWCHAR* text, int count, char* output, unsigned* length, int* error,
                                 int littleEndian))
QEX_CONVERSION(QEXUTF82Unicode, (const char* text, int count, QEXWCHAR* output, unsigned* length, int* error,
                                 int littleEndian))

/* Font code and UTF-16, through ISCII. Note the order of QEXUnicode2FC's
 * arguments: text and count before language and font. */
QEX_CONVERSION(QEXFC2Unicode, (const char* language, const char* font, const char* text, int count,
                               QEXWCHAR* output, unsigned* length, int* error, int littleEndian))
QEX_CONVERSION(QEXUnicode2FC, (const QEXWCHAR* text, int count, const char* language, const char* font,
                               char* output, unsigned* length, int* error, int littleEndian))

/* ISCII variants. PC-ISCII keeps ISCII's letters where the DOS code pages
 * leave room (0xA1..0xD0 at 0x80..0xAF, 0xD1..0xDF at 0xE1..0xEF, 0xE0..0xEA at
 * 0xF1..0xFB, the escape 0xEF at 0xE0, EXT 0xF0 in place) and pairs the bytes
 * left over on both sides in their order, so every byte of ISCII (the digits,
 * code page 1252 after the Roman escape) comes back. 7-bit ISCII writes each
 * Hindi word after an 'x' in Roman letters, and a byte no letter spells as
 * "zq" and its two hexadecimal digits written with the letters a to p. */
QEX_CONVERSION(QEXPCISCII2ISCII, (const char* text, int count, char* output, unsigned* length, int* error))
QEX_CONVERSION(QEXISCII2PCISCII, (const char* text, int count, char* output, unsigned* length, int* error))
QEX_CONVERSION(QEX7BITISCII2ISCII, (const char* text, int count, char* output, unsigned* length, int* error))
QEX_CONVERSION(QEXISCII27BITISCII, (const char* text, int count, char* output, unsigned* length, int* error))

/* Phonetic Roman text and ISCII. Only the runs of the source script (with the
 * digits beside them) are converted; everything else passes unchanged, and
 * ISCII's markup is left out of phonetic text. The phonetic text written
 * reads back as the ISCII it came from: the underscore keeps apart letters
 * that would otherwise be read together (na_i, k_sh), the inherent a ends a
 * consonant before a vowel of its own (naI), Z is the nukta, and ^0 to ^9
 * are the script's digits (0 to 9 stay ASCII digits); a byte without a
 * spelling passes as itself. A backslash before a byte the reader would
 * otherwise take into a letter's spelling (a Roman letter or digit, "|",
 * "^", "~", ".", "_" or the backslash) stands for that byte as it is: the
 * writer puts one before such a byte of the text where it touches the
 * letters around it (k\.D for the abbreviation ka.Da with its full stop),
 * and the reader gives the byte back. An English word that touches no Indian
 * letter passes as it is, and phonetic text reads it as the language's
 * letters. Text whose phonetic spelling would not read back (letters of
 * another script, code page 1252 letters after the Roman escape, an EXT that
 * extends nothing) fails with QEX_ERROR_CONVERSION. A language without a
 * phonetic keyboard (English) has no phonetic text: the call fails with
 * QEX_ERROR_LANGUAGE. */
QEX_CONVERSION(QEXPhonetic2Iscii, (const char* language, const char* text, int count, char* output,
                                   unsigned* length, int* error))
QEX_CONVERSION(QEXIscii2Phonetic, (const char* language, const char* text, int count, char* output,
                                   unsigned* length, int* error))

/* ISCII as an HTML or RTF document, rendered by the suite's editor engine
 * through its document filters. The font names the Indian-language font, or
 * for English the English one. Each request is rendered on its own, in its
 * language, fonts and sizes: the document depends on nothing an earlier
 * request asked (the languages the text's escapes name are loaded for it
 * where their data is installed). The "Ex" forms take both fonts and both
 * sizes in points (0 or less: 18 for the Indian-language font, 10 for
 * English; above 1638, the largest a font takes, the call fails with
 * QEX_ERROR_INPUT). A text that names a language whose data is not installed fails
 * with QEX_ERROR_BINDING; SUB shows as "?". The HTML is in the display font's
 * 8-bit code and starts with <meta charset="x-user-defined">, which browsers
 * read byte for byte, where that code gives the text back; where it cannot
 * (a digit the font draws as an ASCII one, a joiner), the page is UTF-8 and
 * starts with <meta charset="utf-8">. Without a filter for the format the
 * call fails with QEX_ERROR_CONVERSION. */
QEX_CONVERSION(QEXIscii2Html, (const char* language, const char* font, const char* text, int count, char* output,
                               unsigned* length, int* error))
QEX_CONVERSION(QEXIscii2HtmlEx, (const char* language, const char* indianFont, const char* englishFont,
                                 int indianSize, int englishSize, const char* text, int count, char* output,
                                 unsigned* length, int* error))
QEX_CONVERSION(QEXIscii2RTF, (const char* language, const char* font, const char* text, int count, char* output,
                              unsigned* length, int* error))
QEX_CONVERSION(QEXIscii2RTFEx, (const char* language, const char* indianFont, const char* englishFont,
                                int indianSize, int englishSize, const char* text, int count, char* output,
                                unsigned* length, int* error))

#undef QEX_CONVERSION

/* Binds the script engine for Hindi (for all languages when Hindi cannot be
 * loaded), with the library's own log "QCA" when it has none. Nonzero when
 * bound. Conversions bind by themselves; calling this first is optional. */
QEXAPI int QEXCnvApiInit(void);
typedef int (*QEXCnvApiInitProc)(void);
/* The same with the caller's logger (null keeps the current one). */
QEXAPI int QEXCnvApiInitLog(ILogMessage* log);
typedef int (*QEXCnvApiInitLogProc)(ILogMessage* log);
/* Releases the engines and the library's own logger; always nonzero. */
QEXAPI int QEXUnInit(void);
typedef int (*QEXUnInitProc)(void);

/* The id of a language name (-1 when the engine does not know it). Needs a
 * binding made before (by a conversion or QEXCnvApiInit): otherwise 0 with
 * error 0. */
QEXAPI int QEXGetLanguage(const char* name, int* languageId, int* error);
typedef int (*QEXGetLanguageProc)(const char* name, int* languageId, int* error);
/* The name of a language id into output; the length as for the conversions.
 * Ids 0 to 13 have names (the list above); any other fails with
 * QEX_ERROR_LANGUAGE. Needs a binding made before, as QEXGetLanguage. */
QEXAPI int QEXGetLanguageName(int languageId, char* output, unsigned* length, int* error);
typedef int (*QEXGetLanguageNameProc)(int languageId, char* output, unsigned* length, int* error);

#ifdef __cplusplus
}
#endif

#endif /* QEXCNVAPI_H */
