#pragma once

namespace testing_support {

// Makes sure this process has a QApplication (on the platform named by QT_QPA_PLATFORM, offscreen by
// default) for the tests that need widgets, fonts or an event loop.
void EnsureQtApp();
// Handles the events that are waiting, including posted and deferred ones.
void ProcessEvents();

}  // namespace testing_support
