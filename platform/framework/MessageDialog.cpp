#include "platform/framework/MessageDialog.h"

#include "platform/framework/DialogPresenter.h"
#include "platform/framework/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTextDocument>

namespace framework {
namespace {

int beeps = 0;

class QtDialogPresenter : public DialogPresenter {
 public:
  int Present(const ShownDialog& dialog) override {
    QMessageBox box(dialog.parent);
    // A sheet: modal within its window, the rest of the program stays usable.
    if (dialog.parent) box.setWindowModality(Qt::WindowModal);
    box.setTextFormat(Qt::PlainText);
    // Without a title of its own a message dialog carries its heading in the title bar, which is also how
    // window lists and the tests find it; a message box carries the application's name.
    String title = dialog.title;
    if (title.empty())
      title = dialog.kind == ShownDialog::Kind::MessageDialog ? dialog.message
                                                              : QApplication::applicationName().toStdString();
    box.setWindowTitle(QString::fromStdString(title));
    box.setText(QString::fromStdString(dialog.message));
    // The informative text guesses its format; handing it as converted plain text keeps any markup in
    // outside text from being interpreted.
    if (!dialog.explanation.empty())
      box.setInformativeText(Qt::convertFromPlainText(QString::fromStdString(dialog.explanation)));
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    box.setIcon(dialog.icon >= 0 && dialog.icon <= 3 ? icons[dialog.icon] : QMessageBox::NoIcon);
    std::vector<QPushButton*> buttons;
    for (size_t i = 0; i < dialog.buttons.size(); ++i) {
      auto role = i == 0
                      ? QMessageBox::AcceptRole
                      : (i + 1 == dialog.buttons.size() ? QMessageBox::RejectRole : QMessageBox::ActionRole);
      buttons.push_back(box.addButton(QString::fromStdString(dialog.buttons[i]), role));
    }
    if (!buttons.empty()) box.setDefaultButton(buttons.front());
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
      if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    return static_cast<int>(buttons.size()) - 1;
  }

  String PresentSaveAs(const ShownDialog& dialog) override {
    QFileDialog box(dialog.parent);
    if (dialog.parent) box.setWindowModality(Qt::WindowModal);
    box.setAcceptMode(QFileDialog::AcceptSave);
    box.setFileMode(QFileDialog::AnyFile);
    // Without a title of its own the dialog carries its prompt in the title bar, as message dialogs
    // carry their heading. Replacing a file that is there is asked about first (Qt's default).
    box.setWindowTitle(QString::fromStdString(dialog.title.empty() ? dialog.message : dialog.title));
    const QString folder = QString::fromStdString(dialog.initialDirectory);
    box.setDirectory(!folder.isEmpty() && QDir(folder).exists() ? folder : QDir::homePath());
    box.selectFile(QString::fromStdString(dialog.suggestedFileName));
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) return "";
    return box.selectedFiles().front().toStdString();
  }
};

QtDialogPresenter qtPresenter;

Ref<MessageDialogButton> MakeButton(const String& caption, bool visible) {
  auto button = New<MessageDialogButton>();
  button->Caption = caption;
  button->Visible = visible;
  return button;
}

Ref<MessageDialogButton> Show(MessageDialog& dialog, const Ref<Window>& parent, bool within) {
  ShownDialog shown;
  shown.icon = dialog.Icon;
  shown.title = dialog.Title;
  shown.message = dialog.Message;
  shown.explanation = dialog.Explanation;
  shown.withinWindow = within;
  if (parent && parent->IsOpen()) shown.parent = parent->NativeWindow();
  std::vector<Ref<MessageDialogButton>> order;
  for (const auto& button : {dialog.ActionButton, dialog.AlternateActionButton, dialog.CancelButton}) {
    if (button && button->Visible) {
      shown.buttons.push_back(button->Caption);
      order.push_back(button);
    }
  }
  const int chosen = CurrentDialogPresenter().Present(shown);
  if (chosen < 0 || chosen >= static_cast<int>(order.size())) return order.empty() ? nullptr : order.back();
  return order[chosen];
}

}  // namespace

DialogPresenter& QtDialogs() { return qtPresenter; }

MessageDialog::MessageDialog()
    : ActionButton(MakeButton("OK", true)),
      CancelButton(MakeButton("Cancel", false)),
      AlternateActionButton(MakeButton("", false)) {}

Ref<MessageDialogButton> MessageDialog::ShowModal() { return Show(*this, nullptr, false); }

Ref<MessageDialogButton> MessageDialog::ShowModalWithin(const Ref<Window>& parent) {
  return Show(*this, parent, true);
}

void MsgBox(const String& text) {
  ShownDialog shown;
  shown.kind = ShownDialog::Kind::MsgBox;
  shown.message = text;
  shown.buttons = {"OK"};
  CurrentDialogPresenter().Present(shown);
}

void Beep() {
  ++beeps;
  QApplication::beep();
}

int BeepCount() { return beeps; }

}  // namespace framework
