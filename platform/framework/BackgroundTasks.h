#pragma once

namespace framework {

// The point where a long loop lets the framework's background tasks run. The program starts no
// background tasks and everything runs on the event loop, so there is nothing to switch to; it must not
// handle events either, which would run other program code in the middle of a drawing.
inline void YieldToBackgroundTasks() {}

}  // namespace framework
