// Language, script and text-kind identifiers shared by the manager and its
// vendor libraries.
#pragma once

// Language ids.
enum LanguageId : int {
  kLangEnglish = 0,
  kLangHindi = 1,
  kLangMarathi = 2,
  kLangBengali = 3,
  kLangTamil = 4,
  kLangTelugu = 5,
  kLangAssamese = 6,
  kLangOriya = 7,
  kLangKannada = 8,
  kLangMalayalam = 9,
  kLangGujarati = 10,
  kLangPunjabi = 11,
  kLangSanskrit = 12,
  kLangArabic = 13,
  kLanguageCount = 14,
};

// The id that stands for every language.
constexpr int kAllLanguages = 0x7FFFFFFF;

// Script ids.
enum ScriptId : int {
  kScriptEnglish = 0,
  kScriptRoman = 1,
  kScriptDevanagari = 2,
  kScriptBengali = 3,
  kScriptTamil = 4,
  kScriptTelugu = 5,
  kScriptAssamese = 6,
  kScriptOriya = 7,
  kScriptKannada = 8,
  kScriptMalayalam = 9,
  kScriptGujarati = 10,
  kScriptPunjabi = 11,
  kScriptSanskrit = 12,
  kScriptMarathi = 13,
  kScriptArabic = 14,
  kScriptCount = 15,
};

// Keyboard types as the keyboards and languages answer them.
enum KeyboardType : int {
  kKeyboardInscript = 0,
  kKeyboardPhonetic = 1,
  kKeyboardTypewriter = 2,
  kKeyboardEnglish = 3,
};
