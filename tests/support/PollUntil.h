#pragma once

#include <chrono>
#include <functional>

namespace testing_support {

// Checks the condition until it holds or the time is up, and answers whether it held. When the process
// has a Qt application, Qt's event loop runs meanwhile, so that whatever is under test in this process
// (the X11 desktop, the framework) handles its events; otherwise it only waits between checks.
bool PollUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = std::chrono::seconds(15));

}  // namespace testing_support
