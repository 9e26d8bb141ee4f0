// The least a Qt program does to show one tray icon: the baseline for the program's start-up.
#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QPixmap picture(22, 22);
  picture.fill(QColor(28, 28, 28));
  QSystemTrayIcon icon{QIcon(picture)};
  icon.show();
  return QApplication::exec();
}
