// Between the toolkit's loop and the window that feeds it: whether the loop
// is waiting for its next event with nothing else to do. Only then may the
// window sleep until something happens; DoEvents and Pause look for input
// and must get an answer within a short while.
#pragma once

namespace platform::forms {

bool WaitingIdle();

}  // namespace platform::forms
