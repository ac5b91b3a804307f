// The rule-file marker: the first line of every plain rule file, and the line an
// enciphered rule file must begin with once deciphered. Whatever writes a rule
// file (the table generator, the tests) takes it from here.
#pragma once

// An XML comment of 23 characters naming our rule format, then a line feed.
inline constexpr char kRuleMarker[] = "<!-- Tarvo rule XML -->\n";
static_assert(sizeof(kRuleMarker) - 1 == 24, "the rule-file marker line is 24 bytes");
