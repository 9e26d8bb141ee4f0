// The download's progress window as laid out: its frame, its buttons, and where each control stands in
// which font.
#include "platform/framework/Color.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WindowLayout.h"
#include "update/wAutoUpdate.h"

#include <gtest/gtest.h>

namespace {

using ProgressWindowTest = testing_support::ProgramFixture;

}  // namespace

// The frame must be a fixed 400 by 160 dialog with close and minimise buttons but no maximise
// button and no menu bar.
TEST_F(ProgressWindowTest, OpensAsAFixedSizeDialogWithCloseAndMinimiseButtons) {
  auto progress = wAutoUpdate();
  EXPECT_EQ(progress->Title(), "Downloading ...");
  testing_support::ExpectFixedFrameWithoutMenuBar(
      *progress,
      {.width = 400, .height = 160, .dialog = true, .close = true, .minimise = true, .maximise = false});
}

TEST_F(ProgressWindowTest, TitleBarAndProgressLineStandInTheirPlacesInTheirFonts) {
  auto progress = wAutoUpdate();
  // Each entry is a control with its left, top, width, height and font, checked against the window
  // as laid out.
  testing_support::ExpectControlsAt(*progress,
                                    {
                                        {progress->pbDownload.get(), 20, 70, 360, 20, "System"},
                                        {progress->stTitle.get(), 20, 38, 360, 20, "System", 0, true},
                                        {progress->stProgress.get(), 20, 92, 360, 20, "System", 10},
                                        {progress->btnCancel.get(), 300, 124, 80, 20, "System"},
                                    });
  // A fresh window has an empty bar on a scale of 0 to 100.
  EXPECT_EQ(progress->pbDownload->Value(), 0);
  EXPECT_EQ(progress->pbDownload->Maximum(), 100);
  // Both text lines start the same way: empty, left-aligned, black and on one line.
  for (const auto& text : {progress->stTitle, progress->stProgress}) {
    EXPECT_EQ(text->Text(), "");
    EXPECT_EQ(text->TextAlign(), 0) << "left-aligned";
    EXPECT_EQ(text->TextColor(), framework::RGB(0, 0, 0));
    EXPECT_FALSE(text->Multiline());
  }
  EXPECT_EQ(progress->btnCancel->Caption(), "Cancel");
  // Cancel is a plain button, marked neither default nor cancel.
  EXPECT_FALSE(progress->btnCancel->Default());
  EXPECT_FALSE(progress->btnCancel->Cancel());
}
