/*
 * Creates the process's single QApplication when it is first needed, and pumps its event queue for
 * tests.
 */
#include "tests/support/QtTestApp.h"

#include <QApplication>

#include <cstdlib>

namespace testing_support {

void EnsureQtApp() {
  if (QApplication::instance()) return;
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "orbilux-tests";
  static char* argv[] = {name, nullptr};
  // QApplication needs argc and argv to stay valid for as long as it lives, which is why both are
  // static.
  static QApplication* app = new QApplication(argc, argv);  // lives to the end of the process
  QApplication::setQuitOnLastWindowClosed(false);
  (void)app;
}

void ProcessEvents() {
  // Three passes, so that events posted while earlier ones are handled get handled too.
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

}  // namespace testing_support
