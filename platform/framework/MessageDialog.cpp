#include "platform/framework/MessageDialog.h"

#include "platform/framework/DialogPresenter.h"
#include "platform/framework/DialogText.h"
#include "platform/framework/Window.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>

namespace framework {
namespace {

int beeps = 0;

// How much of its texts a message box can show with its buttons still on the screen. Qt gives a box
// with long texts at least half the screen's width (at most 500 pixels) less its icon and margins; the
// texts are measured at a little less than that and in bold, so that they take no fewer lines than they
// will. The room left once the title bar, the margins and the buttons have theirs is shared out in
// lines: a third for the heading, the rest for the explanation, less a quarter for the space between
// paragraphs.
struct TextRoom {
  QFont font;
  int width = 0;
  int headingLines = 0;
  int explanationLines = 0;
};

TextRoom RoomFor(const QMessageBox& box, const QWidget* parent) {
  const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 640, 480);
  TextRoom room;
  room.font = box.font();
  room.font.setBold(true);
  room.width = std::max(100, std::min(area.width() / 2, 500) - 100);
  const double lineHeight = std::max(1.0, QFontMetricsF(room.font).lineSpacing());
  const int lines = std::max(3, static_cast<int>((area.height() - 160) / lineHeight * 3 / 4));
  room.headingLines = std::max(1, lines / 3);
  room.explanationLines = std::max(1, lines - room.headingLines);
  return room;
}

// A title bar shows one line; the window manager and Qt measure whatever they are given.
QString TitleOf(const QString& title) {
  constexpr qsizetype kLongest = 300;
  if (title.size() <= kLongest) return title;
  return title.left(title[kLongest - 1].isHighSurrogate() ? kLongest - 1 : kLongest) +
         QStringLiteral("\u2026");
}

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
    box.setWindowTitle(TitleOf(QString::fromStdString(title)));
    const TextRoom room = RoomFor(box, dialog.parent);
    box.setText(
        CutDialogText(QString::fromStdString(dialog.message), room.font, room.width, room.headingLines));
    // The informative text guesses its format; handing it as converted plain text keeps any markup in
    // outside text from being interpreted.
    if (!dialog.explanation.empty())
      box.setInformativeText(Qt::convertFromPlainText(CutDialogText(
          QString::fromStdString(dialog.explanation), room.font, room.width, room.explanationLines)));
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
