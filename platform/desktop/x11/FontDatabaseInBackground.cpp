#include "platform/desktop/x11/FontDatabaseInBackground.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

#include <system_error>

namespace desktop {

FontDatabaseInBackground::FontDatabaseInBackground(const FontSetupInBackground& fontconfig) {
  if (!FontSetupInBackground::kWorkInBackground) return;
  // Without a thread to spare, the main thread fills them itself, as it always could.
  try {
    thread_ = std::thread([&fontconfig] {
      fontconfig.Wait();
      QFontDatabase::families();
      // The metrics of the font need its stand-ins; the font itself is made again on the main thread
      // (Qt keeps a thread's fonts to that thread).
      QFontMetrics(QGuiApplication::font()).height();
    });
  } catch (const std::system_error&) {
  }
}

FontDatabaseInBackground::~FontDatabaseInBackground() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace desktop
