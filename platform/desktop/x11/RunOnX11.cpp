#include "platform/desktop/x11/RunOnX11.h"

#include "platform/desktop/x11/DeferredIconStyle.h"
#include "platform/desktop/x11/FontSetupInBackground.h"
#include "platform/desktop/x11/X11Desktop.h"
#include "platform/desktop/x11/X11InstanceClaim.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include <malloc.h>

namespace desktop {

int RunOnX11(int argc, char** argv, const std::function<int(Desktop&)>& run) {
  // One memory arena for every thread. The program's few other threads (Qt's X event reader and its
  // session bus thread, the fonts' at start) allocate little, and seldom at the same moment as the main
  // thread; an arena of their own each would keep its touched pages for the whole run.
  mallopt(M_ARENA_MAX, 1);
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    std::fprintf(stderr, "orbilux: no X display (DISPLAY is not set); start it inside an X11 session\n");
    return 1;
  }
  // The desktop's connection is opened before Qt starts: Qt's platform plug-in aborts the whole process,
  // with advice about reinstalling, on a display it cannot open.
  std::shared_ptr<X11Connection> connection;
  std::unique_ptr<X11InstanceClaim> instance;
  try {
    connection = X11Desktop::Connect();
    instance = X11InstanceClaim::Take(connection);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orbilux: %s\n", error.what());
    return 1;
  }
  // A second start in the same session (a second click on a launcher, an autostart entry listed twice)
  // leaves the running one alone: before Qt starts, so it shows no window, no icon and no warning.
  if (!instance) {
    std::fprintf(stderr, "orbilux: already running on the X display %s; this start does nothing\n",
                 DisplayName().c_str());
    return 0;
  }
  const FontSetupInBackground fonts;
  // Ordinary windows follow the desktop's scale factor (Xft.dpi) like every other Qt program and are
  // measured in logical pixels. The desktop takes Qt's scale for the main screen, so that the screen size,
  // pointer positions, overlay places and sizes and capture rectangles are measured in the same logical
  // pixels; overlays draw and captures read at the screen's device resolution.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication qtApp(argc, argv);
  QApplication::setStyle(new DeferredIconStyle(QApplication::style()->name()));
  // The program lives in the status bar: closing its last window does not end it.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setApplicationName("Orbilux");

  try {
    X11Desktop desktop(std::move(connection));
    return run(desktop);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orbilux: %s\n", error.what());
    return 2;
  }
}

}  // namespace desktop
