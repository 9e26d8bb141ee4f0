/*
 * Checks that outside text is cut to fit a dialog, and that Qt's message box with such text stays
 * on the screen. CutDialogText is tested on its returned string alone. The message-box test goes
 * through WhileUp, which finds the modal box on a timer, inspects it and clicks a button so that
 * Present returns. EnsureQtApp runs first in each test, before fonts or widgets are used.
 */
#include "platform/framework/DialogPresenter.h"
#include "platform/framework/DialogText.h"
#include "tests/support/QtTestApp.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace framework;

namespace {

QString Lines(int count) {
  QString text;
  // Every line ends in a newline, so Lines(n) has n newlines and an empty line after the last;
  // Lines(3) holds three.
  for (int i = 1; i <= count; ++i) text += QStringLiteral("Line %1 of the description\n").arg(i);
  return text;
}

// Shows the dialog with Qt's presenter and hands the message box, once it is up, to look; then presses
// its last button.
void WhileUp(const ShownDialog& dialog, const std::function<void(QMessageBox&)>& look) {
  bool looked = false;
  // Present blocks in the box's own event loop, and these timers fire inside that loop; poll
  // retries every 10 ms until a visible modal QMessageBox is up.
  std::function<void()> poll = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      QTimer::singleShot(10, poll);
      return;
    }
    look(*box);
    looked = true;
    // Clicking the last button closes the box, which lets Present below return.
    box->buttons().back()->click();
  };
  QTimer::singleShot(0, poll);
  QtDialogs().Present(dialog);
  EXPECT_TRUE(looked);
}

}  // namespace

TEST(DialogTextTest, TextThatFitsStaysAsItIsAndTheRestIsCutWithAnEllipsis) {
  testing_support::EnsureQtApp();
  const QFont font = QApplication::font();
  const QString ellipsis = QStringLiteral("\u2026");
  const QString offer = QStringLiteral("Orbilux 1.2\nVersion: 1.2\n\nSharper ring");
  EXPECT_EQ(CutDialogText(offer, font, 300, 20), offer);
  // Lines(5) is five lines plus the empty one, six in all, so with six allowed it is kept whole.
  EXPECT_EQ(CutDialogText(Lines(5), font, 300, 6), Lines(5)) << "the empty line after the last line end";

  const struct {
    const char* what;
    QString text;
  } cases[] = {
      {"3000 lines", Lines(3000)},
      {"one line of 900 KB", QString(900 * 1024, u'x')},
      {"900 KB of words", QStringLiteral("word ").repeated(180 * 1024)},
      {"900 KB of wide characters outside the basic plane",
       QStringLiteral("\U0001F600").repeated(450 * 1024)},
  };
  for (const auto& c : cases) {
    const QString cut = CutDialogText(c.text, font, 300, 10);
    EXPECT_TRUE(cut.endsWith(ellipsis)) << c.what;
    // The last argument limits the lines: with 10, at most nine newlines may remain.
    EXPECT_LE(cut.count(u'\n'), 9) << c.what;
    EXPECT_LT(cut.size(), 10 * 302) << c.what;
    // With the ellipsis dropped and spaces trimmed, the rest must start the original, so cutting
    // only removes text from the end.
    EXPECT_TRUE(c.text.startsWith(cut.chopped(1).trimmed())) << c.what;
    // A lone surrogate does not survive the UTF-8 round trip, so equality shows no character
    // outside the basic plane was split.
    EXPECT_EQ(QString::fromUtf8(cut.toUtf8()), cut) << c.what << ": no half of a character";
  }
  EXPECT_EQ(CutDialogText(Lines(3000), font, 300, 10).section(u'\n', 0, 8) + u'\n', Lines(9))
      << "whole lines up to the last one shown";
}

// A message box with outside text of any size fits on the screen with its buttons.
TEST(DialogTextTest, AMessageBoxWithAHugeExplanationFitsOnTheScreen) {
  testing_support::EnsureQtApp();
  const struct {
    const char* what;
    QString message;
    QString explanation;
  } cases[] = {
      {"3000 lines", "Version Available: 1.2", "Orbilux 1.2\nVersion: 1.2\n\n" + Lines(3000)},
      {"3000 paragraphs", "Version Available: 1.2", Lines(3000).replace(u'\n', QStringLiteral("\n\n"))},
      {"one line of 900 KB", "Version Available: 1.2", QString(900 * 1024, u'x')},
      {"a heading of 900 KB", "Version Available: " + QString(900 * 1024, u'9'), "Orbilux"},
  };
  for (const auto& c : cases) {
    ShownDialog dialog;
    dialog.icon = 2;
    dialog.message = c.message.toStdString();
    dialog.explanation = c.explanation.toStdString();
    dialog.buttons = {"Download Now", "Cancel"};
    WhileUp(dialog, [&](QMessageBox& box) {
      const QRect screen = box.screen()->availableGeometry();
      EXPECT_LE(box.frameGeometry().height(), screen.height()) << c.what;
      // Qt makes a box with a long unbroken word as wide as a small screen, its frame aside.
      EXPECT_LE(box.width(), screen.width()) << c.what;
      for (QAbstractButton* button : box.buttons()) {
        // The button's top-left corner mapped to screen coordinates, with its size, gives the area
        // checked against the available screen.
        const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
        EXPECT_TRUE(screen.contains(place))
            << c.what << ": " << button->text().toStdString() << " at " << place.x() << "," << place.y()
            << " on a screen of " << screen.width() << " x " << screen.height();
      }
      // A bound on all text the box holds, so huge input must be cut before it reaches Qt.
      EXPECT_LT(box.informativeText().size() + box.text().size() + box.windowTitle().size(), 100000)
          << c.what;
    });
  }
}
