// The export of a script's syllable codec library (HINPLOX for Devanagari).
#pragma once

// GetSyllableDisplayCode (source, output, consumed, outputLength, mode): takes the
// syllable at the front of the NUL-terminated ISCII text and writes its display
// codes as a NUL-terminated string. Returns 1; 0 only for a null argument.
typedef int (*GetSyllableDisplayCodeProc)(const char* source, char* output, int* consumed, int* outputLength,
                                          int mode);

// The most bytes one syllable's codes take in `output`, the terminator included:
// the caller's buffer must hold this many.
#define SYLLABLE_DISPLAY_CODE_MAX 64

// The codec reads at most this many bytes of `source`; a text that is not
// terminated within them is read no further.
#define SYLLABLE_SOURCE_MAX 32
