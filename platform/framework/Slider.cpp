/*
 * Wraps a horizontal Qt slider whose value changes raise ValueChanged through RaiseEvent, but only
 * for changes the user makes: each setter that can move the value sets a flag around its Qt call,
 * so the notification it causes is ignored.
 */
#include "platform/framework/Slider.h"

#include "platform/framework/Application.h"

#include <QSlider>

namespace framework {

Slider::Slider() : Control(new QSlider(Qt::Horizontal)) {
  QObject::connect(Bar(), &QSlider::valueChanged, [this](int) {
    if (settingFromProgram_ || !ValueChanged) return;
    // A copy runs, so a handler that reassigns ValueChanged does not destroy itself mid-call.
    auto handler = ValueChanged;
    RaiseEvent(handler);
  });
}

QSlider* Slider::Bar() const { return static_cast<QSlider*>(NativeWidget()); }

int Slider::Minimum() const { return Bar() ? Bar()->minimum() : 0; }
int Slider::Maximum() const { return Bar() ? Bar()->maximum() : 0; }
int Slider::Value() const { return Bar() ? Bar()->value() : 0; }
int Slider::LineStep() const { return Bar() ? Bar()->singleStep() : 0; }
int Slider::PageStep() const { return Bar() ? Bar()->pageStep() : 0; }
bool Slider::LiveScroll() const { return Bar() && Bar()->hasTracking(); }

void Slider::Minimum(int minimum) {
  // Narrowing the range can move the value into it; that move raises no event either.
  settingFromProgram_ = true;
  if (Bar()) Bar()->setMinimum(minimum);
  settingFromProgram_ = false;
}
void Slider::Maximum(int maximum) {
  settingFromProgram_ = true;
  if (Bar()) Bar()->setMaximum(maximum);
  settingFromProgram_ = false;
}
void Slider::Value(int value) {
  settingFromProgram_ = true;
  if (Bar()) Bar()->setValue(value);
  settingFromProgram_ = false;
}
void Slider::LineStep(int step) {
  if (Bar()) Bar()->setSingleStep(step);
}
void Slider::PageStep(int step) {
  if (Bar()) Bar()->setPageStep(step);
}
void Slider::LiveScroll(bool live) {
  if (Bar()) Bar()->setTracking(live);
}
void Slider::TabStop(bool stop) {
  // Off, neither Tab nor a click gives the slider focus.
  if (Bar()) Bar()->setFocusPolicy(stop ? Qt::StrongFocus : Qt::NoFocus);
}

}  // namespace framework
