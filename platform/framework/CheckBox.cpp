/*
 * Wraps a QCheckBox. Every accessor goes through Box(); once the widget is gone, getters answer an
 * empty caption or false and setters do nothing.
 */
#include "platform/framework/CheckBox.h"

#include <QCheckBox>

namespace framework {

CheckBox::CheckBox() : Control(new QCheckBox) { Box()->setFocusPolicy(Qt::TabFocus); }

QCheckBox* CheckBox::Box() const { return static_cast<QCheckBox*>(NativeWidget()); }

String CheckBox::Caption() const { return Box() ? Box()->text().toStdString() : String(); }
void CheckBox::Caption(const String& caption) {
  if (Box()) Box()->setText(QString::fromStdString(caption));
}
bool CheckBox::Value() const { return Box() && Box()->isChecked(); }
void CheckBox::Value(bool ticked) {
  if (Box()) Box()->setChecked(ticked);
}

}  // namespace framework
