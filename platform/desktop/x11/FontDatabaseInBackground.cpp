#include "platform/desktop/x11/FontDatabaseInBackground.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>

namespace desktop {

FontDatabaseInBackground::FontDatabaseInBackground(const FontSetupInBackground& fontconfig)
    : thread_([&fontconfig] {
        fontconfig.Wait();
        QFontDatabase::families();
        // The metrics of the font need its stand-ins; the font itself is made again on the main thread
        // (Qt keeps a thread's fonts to that thread).
        QFontMetrics(QGuiApplication::font()).height();
      }) {}

FontDatabaseInBackground::~FontDatabaseInBackground() { thread_.join(); }

}  // namespace desktop
