#pragma once

namespace kit {

// Waits the given number of seconds and handles no events meanwhile: nothing else of the program runs
// during the wait. Zero, a negative or a non-number time returns at once.
void DelayMBS(double seconds);

}  // namespace kit
