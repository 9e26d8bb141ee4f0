#pragma once

#include <functional>

namespace desktop {

class Desktop;

// The program's start and end on X11, around `run`, which gets the real desktop once Qt is up and
// answers the exit code. Before Qt starts: $DISPLAY must name a display (else exit code 1), the
// desktop's connection must open (else 1), and this must be the session's only instance (else nothing
// is shown and the exit code is 0). An exception that leaves `run`, or the desktop's set-up, ends the
// program with exit code 2. Each of these says why in one line on standard error.
int RunOnX11(int argc, char** argv, const std::function<int(Desktop&)>& run);

}  // namespace desktop
