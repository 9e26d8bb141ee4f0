/*
 * Gives each control a QPointer to its Qt widget and a FocusWatcher event filter parented to that
 * widget. Placement, enabling, visibility, font and focus calls forward to the widget, and answer
 * 0 or false once it is gone. Font name, size and boldness are stored on the control, so ApplyFont
 * sets all three together whenever any one changes.
 */
#include "platform/framework/Control.h"

#include "platform/framework/Application.h"
#include "platform/framework/Fonts.h"

#include <QEvent>
#include <QFocusEvent>

namespace framework {
namespace {

// Turns the widget's focus-out into the control's LostFocus when the focus went elsewhere in the window.
class FocusWatcher : public QObject {
 public:
  FocusWatcher(QWidget* widget, Control& control) : QObject(widget), control_(control) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // A focus-out from window activation or from a popup does not count as leaving the control.
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && control_.LostFocus) {
        // The copy keeps the running function alive if the handler assigns LostFocus.
        auto handler = control_.LostFocus;
        RaiseEvent(handler);
      }
    }
    // Never consumes the event: the widget still gets its focus-out.
    return false;
  }

 private:
  Control& control_;
};

}  // namespace

// The watcher is the widget's child, so it dies with the widget, and the QPointer then reads null.
Control::Control(QWidget* widget) : widget_(widget), watcher_(new FocusWatcher(widget, *this)) {
  widget->installEventFilter(watcher_);
  ApplyFont();
}

Control::~Control() {
  if (!widget_) return;
  // A control that never reached a window still owns its widget. Otherwise the window's widget may
  // outlive this object for a moment: nothing it sends may reach the control any more.
  if (!widget_->parent()) {
    delete widget_.data();
    return;
  }
  // The widget stays with its window; dropping the watcher and its connections stops any later
  // event or signal from reaching this destroyed control.
  delete watcher_.data();
  widget_->disconnect();
}

int Control::Left() const { return widget_ ? widget_->x() : 0; }
void Control::Left(int left) {
  if (widget_) widget_->move(left, widget_->y());
}
int Control::Top() const { return widget_ ? widget_->y() : 0; }
void Control::Top(int top) {
  if (widget_) widget_->move(widget_->x(), top);
}
int Control::Width() const { return widget_ ? widget_->width() : 0; }
void Control::Width(int width) {
  if (widget_) widget_->resize(width, widget_->height());
}
int Control::Height() const { return widget_ ? widget_->height() : 0; }
void Control::Height(int height) {
  if (widget_) widget_->resize(widget_->width(), height);
}
void Control::Place(int left, int top, int width, int height) {
  if (widget_) widget_->setGeometry(left, top, width, height);
}

bool Control::Enabled() const { return widget_ && widget_->isEnabled(); }
void Control::Enabled(bool enabled) {
  if (widget_) widget_->setEnabled(enabled);
}
// isHidden reflects only the widget's own hidden flag, so this is true for a shown control whose
// window is not on screen.
bool Control::Visible() const { return widget_ && !widget_->isHidden(); }
void Control::Visible(bool visible) {
  if (widget_) widget_->setVisible(visible);
}

void Control::TextFont(const String& name) {
  textFont_ = name;
  ApplyFont();
}
void Control::TextSize(int size) {
  textSize_ = size;
  ApplyFont();
}
void Control::Bold(bool bold) {
  bold_ = bold;
  ApplyFont();
}

void Control::ApplyFont() {
  if (!widget_) return;
  // A size of 0 asks FontFor for the font's default size.
  QFont font = FontFor(textFont_, textSize_);
  font.setBold(bold_);
  widget_->setFont(font);
}

bool Control::HasFocus() const { return widget_ && widget_->hasFocus(); }
void Control::SetFocus() {
  if (widget_) widget_->setFocus(Qt::OtherFocusReason);
}

}  // namespace framework
