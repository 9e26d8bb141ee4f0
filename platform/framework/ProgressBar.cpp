/*
 * Backs the progress bar with a Qt progress bar that starts at 0 of 100, shows no percentage text
 * and never takes focus; without a native widget the getters answer 0 and the setters do nothing.
 */
#include "platform/framework/ProgressBar.h"

#include <QProgressBar>

namespace framework {

ProgressBar::ProgressBar() : Control(new QProgressBar) {
  Bar()->setMinimum(0);
  Bar()->setMaximum(100);
  Bar()->setValue(0);
  Bar()->setTextVisible(false);
  Bar()->setFocusPolicy(Qt::NoFocus);
}

QProgressBar* ProgressBar::Bar() const { return static_cast<QProgressBar*>(NativeWidget()); }

int ProgressBar::Maximum() const { return Bar() ? Bar()->maximum() : 0; }
void ProgressBar::Maximum(int maximum) {
  if (Bar()) Bar()->setMaximum(maximum);
}
int ProgressBar::Value() const { return Bar() ? Bar()->value() : 0; }
void ProgressBar::Value(int value) {
  if (Bar()) Bar()->setValue(value);
}

}  // namespace framework
