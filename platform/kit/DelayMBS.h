#pragma once

namespace kit {

// Waits the given number of seconds and handles no events meanwhile: nothing else of the program runs
// during the wait. What the program presented is on the screen before the wait begins. Zero, a negative
// or a non-number time returns at once. The wait is the runtime's, which tests and benchmarks replace.
void DelayMBS(double seconds);

}  // namespace kit
