#pragma once

namespace kit {

// Waits the given number of seconds and handles no events meanwhile: nothing else of the program runs
// during the wait. What the program presented is on the screen before the wait begins. Zero, a negative
// or a non-number time returns at once.
void DelayMBS(double seconds);

// Measurements of work that contains a wait replace the wait (nullptr puts the real one back); answers
// the wait it replaces.
using WaitFunction = void (*)(double seconds);
WaitFunction ReplaceWait(WaitFunction wait);

}  // namespace kit
