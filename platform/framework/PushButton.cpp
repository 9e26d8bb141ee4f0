/*
 * Wraps a Qt push button whose clicks raise Action through RaiseEvent, so errors and quits inside
 * it are handled as any event's.
 */
#include "platform/framework/PushButton.h"

#include "platform/framework/Application.h"

#include <QPushButton>

namespace framework {

PushButton::PushButton() : Control(new QPushButton) {
  Button()->setFocusPolicy(Qt::TabFocus);
  // Without auto-default a focused button does not turn default; only Default(True) makes one.
  Button()->setAutoDefault(false);
  QObject::connect(Button(), &QPushButton::clicked, [this] {
    if (Action) {
      // A copy runs, so a handler that replaces Action does not destroy itself mid-call.
      auto handler = Action;
      RaiseEvent(handler);
    }
  });
}

QPushButton* PushButton::Button() const { return static_cast<QPushButton*>(NativeWidget()); }

String PushButton::Caption() const { return Button() ? Button()->text().toStdString() : String(); }
void PushButton::Caption(const String& caption) {
  if (Button()) Button()->setText(QString::fromStdString(caption));
}

void PushButton::Default(bool isDefault) {
  default_ = isDefault;
  if (Button()) Button()->setDefault(isDefault);
}

void PushButton::Push() {
  if (Button() && Button()->isEnabled()) Button()->click();
}

}  // namespace framework
