// The export of a script's syllable codec library (HINPLOX for Devanagari).
#pragma once

// GetSyllableDisplayCode (source, output, consumed, outputLength, mode): takes the
// syllable at the front of the NUL-terminated ISCII text and writes its display
// codes as a NUL-terminated string. Returns 1; 0 only for a null argument.
//
// A syllable stops at a blank (0x09 to 0x0D, 0x20): the codec reads nothing
// after the first blank, and its codes and consumed count depend on the bytes
// before it alone. This is part of the contract, not a detail of one codec:
// the segmentation of the Indian scripts never looks past a blank, and callers
// may rely on it. The Devanagari codec gives more: its codes depend on the
// bytes it consumes alone, but for one rare case (engine/devanagari_syllable.h).
typedef int (*GetSyllableDisplayCodeProc)(const char* source, char* output, int* consumed, int* outputLength,
                                          int mode);

// The most bytes one syllable's codes take in `output`, the terminator included:
// the caller's buffer must hold this many.
#define SYLLABLE_DISPLAY_CODE_MAX 64

// The codec reads at most this many bytes of `source`; a text that is not
// terminated within them is read no further.
#define SYLLABLE_SOURCE_MAX 32
