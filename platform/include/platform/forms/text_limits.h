// The largest text file the screens read by file number: far above any
// lesson or test text (a few kilobytes each).
#pragma once

namespace platform::forms {

constexpr long kMaxTextSize = 4L << 20;

}  // namespace platform::forms
