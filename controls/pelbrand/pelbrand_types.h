// The result codes and the types the controls' members answer with.
#pragma once

#include "platform/com/automation.h"
#include "platform/keyboard.h"

// The stock properties' dispids.
namespace stockid {
constexpr LONG kBackColor = -501;
constexpr LONG kBackStyle = -502;
constexpr LONG kForeColor = -513;
constexpr LONG kEnabled = -514;
constexpr LONG kTabStop = -516;
constexpr LONG kCaption = -518;
constexpr LONG kBorderVisible = -519;
constexpr LONG kAppearance = -520;
}  // namespace stockid
