// Number and word helpers over zero-terminated 8-bit text, which the HTML
// filter library exports by name. Output texts are the caller's buffers; every
// text written is at most 255 characters long (a number, or a copy of an input
// text that is no longer than the input).
#pragma once

#include "common/smart_string.h"
#include "platform/api.h"
#include "platform/gdi.h"

// Says which characters separate words (or are to be ignored).
typedef int (*CHARPREDICATE)(char ch);

enum WHATDATATYPE : int { WDT_NOT_A_NUMBER = 0, WDT_DECIMAL = 1, WDT_INTEGER = 2 };

// The arguments of ComparePrefix in one record.
struct COMPAREPREFIXINFO {
  const char* text;
  int* position;
  int end;
  const char* string;
  CHARPREDICATE blank;
  CHARPREDICATE ignore;
  int* count;
};

extern "C" {
VORPEL_EXPORT void Int2Str(int value, char* out);
VORPEL_EXPORT BOOL Str2Int(const char* text, int* value);
VORPEL_EXPORT BOOL Chr2Int(char ch, int* value);
VORPEL_EXPORT void Float2Str(float value, char* out);
VORPEL_EXPORT BOOL Str2Float(const char* text, float* value);
VORPEL_EXPORT void Percentage2Str(float value, char* out);
VORPEL_EXPORT BOOL Str2Percentage(const char* text, float* value);
VORPEL_EXPORT void IntPercentage2Str(int value, char* out);
VORPEL_EXPORT BOOL Str2IntPercentage(const char* text, int* value);
VORPEL_EXPORT void StripPercent(const char* text, char* out);
VORPEL_EXPORT WHATDATATYPE WhatType(const char* text);
VORPEL_EXPORT BOOL ISINT(const char* text);
VORPEL_EXPORT void fsscanf(const char* text, const char* format, void* out);

VORPEL_EXPORT int SkipPunctuations(const char* text, int position, int end, CHARPREDICATE blank, BOOL forward);
VORPEL_EXPORT int SkipNonPunctuationChars(const char* text, int position, int end, CHARPREDICATE blank,
                                          BOOL forward);
VORPEL_EXPORT int GetStartIndexOfNextWord(const char* text, int position, int end, CHARPREDICATE blank);
VORPEL_EXPORT int GetStartIndexOfNthWord(const char* text, int position, int end, int n, CHARPREDICATE blank);
VORPEL_EXPORT BOOL GetMaxNWords(const char* text, int start, int end, int n, int* startOut, int* endOut,
                                CHARPREDICATE blank);
VORPEL_EXPORT BOOL Compare(const char* text, int* position, int end, const char* string, CHARPREDICATE blank,
                           CHARPREDICATE ignore, int* count);
VORPEL_EXPORT BOOL ComparePrefix(COMPAREPREFIXINFO* info);
VORPEL_EXPORT BOOL CompareExtra(const char* text, int* start, int* end, const char* string, CHARPREDICATE blank,
                                CHARPREDICATE ignore, BOOL allowTextAfter, BOOL allowStringAfter);
VORPEL_EXPORT BOOL GetIndexToNumberSuffix(const char* text, int unused, int length, int* start, int* end,
                                          CHARPREDICATE after);
VORPEL_EXPORT BOOL IsStringInQuotes(const char* text);
// Shortens a text measured with the device context that is at least as wide as
// the rectangle, then appends "..." (also to a text that fits).
VORPEL_EXPORT void FitStrInRect(const RECT* rect, CSmartString& text, HDC dc);
// A task-modal Yes/No box with the error icon, captioned with the program's
// path; answers the button chosen.
VORPEL_EXPORT int AskYesNo(const char* text);
}
