// The key practice screen's Hindi texts, in the HINtarv0 display code.
#pragma once

namespace vorpel::keyprac_texts {

inline constexpr const char kPracticeTitle[] = "YttP Acettlt";
inline constexpr const char kCompletedCaption[] = "Yt\xE5St\xE3 \x9AlUtuTt";
// The caption of the Enter cap and of the space cap in the Hindi layouts.
inline constexpr const char kEnterCaption[] = "qtit\xE7jt";
inline constexpr const char kSpaceCaption[] = "AXTtf L\xD9";
// What a finger label of a shifted character starts with.
inline constexpr const char kShiftPrefix[] = "G\xF2gt btVgt + ";
// The notices of a practice text that cannot be typed whole (made with
// tools/hindi_text): "the practice text cannot be read", "these words of the
// practice text cannot be typed, they are left out:", "the practice text is
// too long, only its first part is practised", and the names of what a Hindi notice
// cannot draw in this font: "tab", "control sign", and the noun of the count of
// words it names by their count: "words".
inline constexpr const char kPracticeTextUnreadable[] =
    "\x41\x63\x65\x74\x74\x6C\x74\x20\x59\x74\x74\x50\xF6\x20\x59\x74\xDA\xF7\x74\x20\x58\x74\x6D\xFE\x79\x20\x4D\x74\x74\x20"
    "\x6C\x74\x47\xF2\x54\x74\x74";
inline constexpr const char kPracticeWordsLeftOut[] =
    "\x41\x63\x65\x74\x74\x6C\x74\x20\x59\x74\x74\x50\xF6\x20\x47\xE7\xF2\x20\x65\x74\xE7\x20\x6A\x74\x62\x56\xF9\x20\x4F\xF5"
    "\x74\x42\x59\x74\x20\x58\x74\x6D\xFE\x79\x20\x6D\xFE\x74\xE7\x20\x6C\x74\x47\xF2\x54\x74\xE7\x2C\x20\x65\x74\xE7\x20\x4C"
    "\xF4\x74\xE7\xD9\xF6\x20\x75\x56\xF9\x45\x20\x49\x74\x45\x20\x6D\xEC\xFE\x3A";
inline constexpr const char kPracticeTextShortened[] =
    "\x41\x63\x65\x74\x74\x6C\x74\x20\x59\x74\x74\x50\xF6\x20\x62\x74\x6D\xE4\xFE\x54\x74\x20\x67\x74\xE2\x62\x74\x74\x20\x6D"
    "\xE8\xFE\x2C\x20\x43\x6C\x74\x47\xF2\x74\x20\x59\x74\x6D\xFE\x67\x74\x74\x20\x63\x74\x74\x49\x74\x20\x6D\xFE\x76\x20"
    "\x41\x63\x65\x74\x74\x6C\x74\x20\x64\x74\xEA\x20\x6D\xE8\xFE";
inline constexpr const char kTabName[] = "\x4F\xE8\xF5\x62\x74";
inline constexpr const char kWordsName[] = "\x6A\x74\x62\x56\xF9";
inline constexpr const char kControlSignName[] = "\x75\x58\x74\x65\x74\xE2\x6F\x74\x53\x74\x20\x75\x4B\x74\xAE\x58\x74";

}  // namespace vorpel::keyprac_texts
