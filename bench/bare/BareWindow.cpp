// The baseline of the start-up benchmarks: a Qt Widgets program that shows one empty 365 x 168 window.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle("Bare");
  window.resize(365, 168);
  window.show();
  return QApplication::exec();
}
