// The download's progress window as laid out: its frame, its buttons, and where each control stands in
// which font.
#include "platform/framework/Color.h"
#include "tests/support/ProgramFixture.h"
#include "update/wAutoUpdate.h"

#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <iterator>

namespace {

using ProgressWindowTest = testing_support::ProgramFixture;

}  // namespace

TEST_F(ProgressWindowTest, OpensAsAFixedSizeDialogWithCloseAndMinimiseButtons) {
  auto progress = wAutoUpdate();
  QWidget* native = progress->NativeWindow();
  EXPECT_TRUE(native->isVisible());
  EXPECT_EQ(progress->Title(), "Downloading ...");
  EXPECT_EQ(progress->Width(), 400);
  EXPECT_EQ(progress->Height(), 160);
  EXPECT_EQ(progress->Frame(), 8);
  EXPECT_FALSE(progress->Resizeable());
  EXPECT_EQ(native->minimumSize(), native->maximumSize()) << "the user cannot resize it";
  EXPECT_EQ(native->size(), QSize(400, 160)) << "no menu bar above the content";

  const Qt::WindowFlags flags = native->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(progress->MenuBar());
  EXPECT_EQ(native->findChild<QMenuBar*>(), nullptr);
}

TEST_F(ProgressWindowTest, TitleBarAndProgressLineStandInTheirPlacesInTheirFonts) {
  auto progress = wAutoUpdate();
  const struct {
    framework::Control* control;
    int left, top, width, height;
    int size;
    bool bold;
  } controls[] = {
      {progress->pbDownload.get(), 20, 70, 360, 20, 0, false},
      {progress->stTitle.get(), 20, 38, 360, 20, 0, true},
      {progress->stProgress.get(), 20, 92, 360, 20, 10, false},
      {progress->btnCancel.get(), 300, 124, 80, 20, 0, false},
  };
  ASSERT_EQ(progress->Controls().size(), std::size(controls));
  for (size_t i = 0; i < std::size(controls); ++i) {
    const auto& c = controls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(progress->Controls()[i].get(), c.control) << "creation order";
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
    EXPECT_TRUE(c.control->Enabled() && c.control->Visible());
    EXPECT_EQ(c.control->TextFont(), "System");
    EXPECT_EQ(c.control->TextSize(), c.size);
    EXPECT_EQ(c.control->Bold(), c.bold);
    EXPECT_EQ(c.control->NativeWidget()->font().bold(), c.bold) << "as the screen shows it";
  }
  EXPECT_EQ(progress->stProgress->NativeWidget()->font().pixelSize(), 10);

  EXPECT_EQ(progress->pbDownload->Value(), 0);
  EXPECT_EQ(progress->pbDownload->Maximum(), 100);
  for (const auto& text : {progress->stTitle, progress->stProgress}) {
    EXPECT_EQ(text->Text(), "");
    EXPECT_EQ(text->TextAlign(), 0) << "left-aligned";
    EXPECT_EQ(text->TextColor(), framework::RGB(0, 0, 0));
    EXPECT_FALSE(text->Multiline());
  }
  EXPECT_EQ(progress->btnCancel->Caption(), "Cancel");
  EXPECT_FALSE(progress->btnCancel->Default());
  EXPECT_FALSE(progress->btnCancel->Cancel());
}
