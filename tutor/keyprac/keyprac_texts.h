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

}  // namespace vorpel::keyprac_texts
