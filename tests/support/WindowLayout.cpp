/*
 * Test assertions on a framework window. One compares the window's controls with an expected list:
 * identity, creation order, geometry, state and font. The other checks that the window is a
 * fixed-size frame with no menu bar, and has the window type and title-bar buttons asked for.
 */
#include "tests/support/WindowLayout.h"

#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

void ExpectControlsAt(const framework::Window& window, const std::vector<ControlPlace>& controls) {
  // ASSERT rather than EXPECT: with a different count, the loop would index past the end of one of
  // the two lists, so the function stops here.
  ASSERT_EQ(window.Controls().size(), controls.size());
  for (size_t i = 0; i < controls.size(); ++i) {
    const ControlPlace& c = controls[i];
    SCOPED_TRACE("control " + std::to_string(i));
    EXPECT_EQ(window.Controls()[i].get(), c.control) << "creation order";
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
    EXPECT_TRUE(c.control->Enabled() && c.control->Visible());
    if (!c.font) continue;
    EXPECT_EQ(c.control->TextFont(), c.font);
    EXPECT_EQ(c.control->TextSize(), c.size);
    EXPECT_EQ(c.control->Bold(), c.bold);
    const QFont shown = c.control->NativeWidget()->font();
    EXPECT_EQ(shown.bold(), c.bold) << "as the screen shows it";
    // A size of 0 checks only the program's own value. The widget's pixel size is compared only
    // when a size is given.
    if (c.size > 0) {
      EXPECT_EQ(shown.pixelSize(), c.size) << "as the screen shows it";
    }
  }
}

void ExpectFixedFrameWithoutMenuBar(const framework::Window& window, const FixedFrame& frame) {
  QWidget* native = window.NativeWindow();
  EXPECT_TRUE(native->isVisible());
  EXPECT_EQ(window.Width(), frame.width);
  EXPECT_EQ(window.Height(), frame.height);
  EXPECT_EQ(window.Frame(), frame.dialog ? 8 : 0);
  EXPECT_FALSE(window.Resizeable());
  EXPECT_EQ(native->minimumSize(), native->maximumSize()) << "the user cannot resize it";
  EXPECT_EQ(native->size(), QSize(frame.width, frame.height)) << "no menu bar above the content";
  EXPECT_FALSE(window.MenuBar());
  EXPECT_EQ(native->findChild<QMenuBar*>(), nullptr);

  const Qt::WindowFlags flags = native->windowFlags();
  // Masking with WindowType_Mask drops the hint bits, so only the window type is compared.
  EXPECT_EQ(flags & Qt::WindowType_Mask, frame.dialog ? Qt::Dialog : Qt::Window);
  EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), frame.close);
  EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), frame.minimise);
  EXPECT_EQ(bool(flags & Qt::WindowMaximizeButtonHint), frame.maximise);
}

}  // namespace testing_support
