/*
 * Shows plain text in a native label that this class wraps. Label() recovers the label from the
 * base Control, and each setter stores or forwards its value, checking that the label exists.
 */
#include "platform/framework/StaticText.h"

#include <QLabel>

namespace framework {

StaticText::StaticText() : Control(new QLabel) {
  // Plain text format keeps text that looks like markup from being rendered as rich text.
  Label()->setTextFormat(Qt::PlainText);
  // Pushes the fields' starting values to the label so the label matches what TextAlign() and
  // TextColor() report.
  TextAlign(0);
  TextColor(0);
}

QLabel* StaticText::Label() const { return static_cast<QLabel*>(NativeWidget()); }

String StaticText::Text() const { return Label() ? Label()->text().toStdString() : String(); }
void StaticText::Text(const String& text) {
  if (Label()) Label()->setText(QString::fromStdString(text));
}

void StaticText::TextAlign(int align) {
  textAlign_ = align;
  // Any value other than 1 or 2 aligns left, not just 0.
  const Qt::Alignment horizontal =
      align == 1 ? Qt::AlignHCenter : (align == 2 ? Qt::AlignRight : Qt::AlignLeft);
  if (Label()) Label()->setAlignment(horizontal | Qt::AlignTop);
}

void StaticText::TextColor(Color colour) {
  textColor_ = colour;
  if (!Label()) return;
  QPalette palette = Label()->palette();
  palette.setColor(QPalette::WindowText, QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)));
  Label()->setPalette(palette);
}

bool StaticText::Multiline() const { return Label() && Label()->wordWrap(); }
void StaticText::Multiline(bool multiline) {
  if (Label()) Label()->setWordWrap(multiline);
}

}  // namespace framework
