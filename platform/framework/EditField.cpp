/*
 * Wraps a QLineEdit whose validator holds the mask and the length limit, so the rules judge what
 * the user types and not what the program sets. EditMaskAllows is the check that the validator
 * runs on each edit, and the getters and setters reach the rules through the line edit's
 * validator.
 */
#include "platform/framework/EditField.h"

#include <QLineEdit>
#include <QValidator>

namespace framework {
namespace {

// Holds the rules itself: the line edit, and so the validator, may outlive the EditField object.
class MaskValidator : public QValidator {
 public:
  explicit MaskValidator(QObject* parent) : QValidator(parent) {}
  State validate(QString& input, int&) const override {
    // There is no Intermediate state: any text the rules reject is Invalid, so the line edit
    // refuses the keystroke or paste that would produce it.
    return EditMaskAllows(mask, limit, input.toStdString()) ? Acceptable : Invalid;
  }
  String mask;
  int limit = 0;
};

// Takes the validator to be the MaskValidator installed by the constructor; answers null when
// there is no line edit.
MaskValidator* RulesOf(QLineEdit* line) {
  return line ? static_cast<MaskValidator*>(const_cast<QValidator*>(line->validator())) : nullptr;
}

}  // namespace

bool EditMaskAllows(const String& mask, int maximumLength, const String& text) {
  const QString typed = QString::fromStdString(text);
  // The length is counted in UTF-16 code units of the converted text and is checked before the
  // mask, so the limit holds even with an empty mask.
  if (maximumLength > 0 && typed.size() > maximumLength) return false;
  if (mask.empty()) return true;
  const QString pattern = QString::fromStdString(mask);
  // Text longer than the mask can never match, and shorter text is checked only as far as it goes:
  // with mask "##-##", "12-" passes, while "1a" fails at its second slot.
  if (typed.size() > pattern.size()) return false;
  for (qsizetype i = 0; i < typed.size(); ++i) {
    const QChar slot = pattern[i];
    const QChar c = typed[i];
    if (slot == u'#' ? !(c >= u'0' && c <= u'9') : c != slot) return false;
  }
  return true;
}

EditField::EditField() : Control(new QLineEdit) {
  // setText() is not validated, so what the program puts in is shown unchanged; the limit lives in the
  // validator rather than in QLineEdit's maxLength, which would cut such text.
  Line()->setValidator(new MaskValidator(Line()));
}

// With no line edit, the getters answer an empty mask and a limit of 0 (no limit), and the setters
// do nothing.
String EditField::Mask() const { return RulesOf(Line()) ? RulesOf(Line())->mask : String(); }
void EditField::Mask(const String& mask) {
  if (RulesOf(Line())) RulesOf(Line())->mask = mask;
}
int EditField::LimitText() const { return RulesOf(Line()) ? RulesOf(Line())->limit : 0; }
void EditField::LimitText(int maximumLength) {
  if (RulesOf(Line())) RulesOf(Line())->limit = maximumLength;
}

QLineEdit* EditField::Line() const { return static_cast<QLineEdit*>(NativeWidget()); }

String EditField::Text() const { return Line() ? Line()->text().toStdString() : String(); }
void EditField::Text(const String& text) {
  if (Line()) Line()->setText(QString::fromStdString(text));
}

bool EditField::ReadOnly() const { return Line() && Line()->isReadOnly(); }
void EditField::ReadOnly(bool readOnly) {
  if (Line()) Line()->setReadOnly(readOnly);
}
bool EditField::Password() const { return Line() && Line()->echoMode() == QLineEdit::Password; }
void EditField::Password(bool password) {
  if (Line()) Line()->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
}
// Any value other than 1 or 2 aligns left, and vertical centring is kept in every case.
void EditField::Alignment(int align) {
  if (Line())
    Line()->setAlignment((align == 1 ? Qt::AlignHCenter : (align == 2 ? Qt::AlignRight : Qt::AlignLeft)) |
                         Qt::AlignVCenter);
}

}  // namespace framework
