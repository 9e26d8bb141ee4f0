// Saving the magnified image: the file's name, place, form and content.
#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/Date.h"
#include "tests/overlays/ScreenProbe.h"
#include "tests/support/JpegStructure.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

using testing_support::PatternAt;
using testing_support::ReadFile;

namespace {

// Every test starts from a 1440 by 900 pattern on the screen and a clock fixed to 2011-03-07
// 09:05:02, so a save made without changing the clock is named 2011-03-07-09-05-02.jpg.
class SaveTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    // The screen picture is set before Start so that every capture reads the known pattern that
    // PatternAt describes.
    desk->setScreenPicture(testing_support::PatternPicture(1440, 900));
    ASSERT_TRUE(Start());
    FixClock(2011, 3, 7, 9, 5, 2);
  }

  // sZoomSetup switches the magnifier on and off in turn. When it is already on, the first call
  // turns it off, so the second call turns it on again and takes a fresh capture at the new size.
  void Capture(int32_t size) {
    mCodeBaseGlv::pZoomSize = size;
    if (app->pZoomStatus) mCodeBaseStd::sZoomSetup();
    mCodeBaseStd::sZoomSetup();
  }

  std::vector<std::string> DesktopFiles() const {
    std::vector<std::string> names;
    // A missing Desktop, or a plain file in its place as in the last test, gives an empty list
    // instead of an iterator error.
    if (!std::filesystem::is_directory(home.Desktop())) return names;
    for (const auto& entry : std::filesystem::directory_iterator(home.Desktop()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  QImage Decoded(const std::string& name) const {
    QImage image;
    // If loading fails, the image stays null, so the size checks that follow fail instead of the
    // test crashing.
    image.load(QString::fromStdString((home.Desktop() / name).string()));
    return image;
  }
};

}  // namespace

TEST_F(SaveTest, NamesTheFileByDateAndTimeWithLeadingZerosOnTheDesktop) {
  Capture(300);
  mCodeBaseStd::sSavePicture();
  FixClock(1999, 12, 31, 23, 59, 58);
  mCodeBaseStd::sSavePicture();
  std::vector<std::string> files = DesktopFiles();
  // Sorting makes the comparison independent of the directory's order, and the 1999 name comes
  // first.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"1999-12-31-23-59-58.jpg", "2011-03-07-09-05-02.jpg"}));
  EXPECT_EQ(ReadFile(home.Desktop() / files[0]), ReadFile(home.Desktop() / files[1]))
      << "the same capture saved twice gives the same image";
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SaveTest, WritesAProgressiveJpegOfTheCaptureAfterSwitchOff) {
  Capture(400);  // the window at (320, 50): the capture is the 200-pixel square from (420, 150)
  // Switching off after this change must not take a new capture, so the saved picture keeps the
  // 400 size.
  mCodeBaseGlv::pZoomSize = 250;  // a new size that no capture has used yet
  mCodeBaseStd::sZoomSetup();
  ASSERT_FALSE(app->pZoomStatus);
  mCodeBaseStd::sSavePicture();

  const std::string bytes = ReadFile(home.Desktop() / "2011-03-07-09-05-02.jpg");
  // 0xFF 0xC2 is the JPEG marker that starts a progressive frame.
  EXPECT_NE(bytes.find("\xFF\xC2"), std::string::npos) << "a progressive JPEG";
  const QImage image = Decoded("2011-03-07-09-05-02.jpg");
  ASSERT_EQ(image.size(), QSize(400, 400)) << "the capture's size, not the current setting";
  for (auto [x, y] : {std::pair{200, 200}, {100, 150}, {300, 260}, {31, 200}}) {
    // The window shows the capture at twice its size, so image pixel (x, y) comes from screen
    // pixel (420 + x/2, 150 + y/2). For example, (100, 150) maps to (470, 225). The tolerance of
    // 12 allows for JPEG loss.
    const QColor got(image.pixel(x, y)), want(PatternAt(420 + x / 2, 150 + y / 2));
    EXPECT_NEAR(got.red(), want.red(), 12) << x << "," << y;
    EXPECT_NEAR(got.green(), want.green(), 12) << x << "," << y;
    EXPECT_NEAR(got.blue(), want.blue(), 12) << x << "," << y;
  }
  // Outside the disc, what the magnifier hides comes out white.
  for (auto [x, y] : {std::pair{2, 2}, {397, 3}, {5, 395}})
    EXPECT_GE(QColor(image.pixel(x, y)).lightness(), 250);
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SaveTest, WritesAtTheEncodersBestQuality) {
  Capture(200);
  mCodeBaseStd::sSavePicture();
  const std::vector<int> steps =
      testing_support::JpegQuantisationValues(ReadFile(home.Desktop() / "2011-03-07-09-05-02.jpg"));
  ASSERT_FALSE(steps.empty());
  // A quality below the best would give some steps above 1.
  for (int step : steps) ASSERT_EQ(step, 1) << "every quantisation step of the best quality is 1";
}

TEST_F(SaveTest, TwoSavesInOneSecondKeepBothAndAFileOfTheUsersIsNeverReplaced) {
  Capture(400);
  mCodeBaseStd::sSavePicture();
  Capture(200);
  // This save falls in the same second as the first, so it takes the name with the -2 suffix and
  // leaves the 400 image as it is.
  mCodeBaseStd::sSavePicture();
  std::vector<std::string> files = DesktopFiles();
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"2011-03-07-09-05-02-2.jpg", "2011-03-07-09-05-02.jpg"}));
  EXPECT_EQ(Decoded("2011-03-07-09-05-02.jpg").size(), QSize(400, 400));
  EXPECT_EQ(Decoded("2011-03-07-09-05-02-2.jpg").size(), QSize(200, 200));

  // A file already named for the second (the user's own, or one from before the clock went back), and
  // a link to nothing under the next name: both stay as they are.
  FixClock(2012, 1, 1, 0, 0, 0);
  testing_support::WriteFile(home.Desktop() / "2012-01-01-00-00-00.jpg", "the user's own file");
  // The link points to nothing, so a plain existence check would pass over it. The save still has
  // to skip this name and go on to -3.
  std::filesystem::create_symlink("/nonexistent/orbilux-target",
                                  home.Desktop() / "2012-01-01-00-00-00-2.jpg");
  mCodeBaseStd::sSavePicture();
  EXPECT_EQ(ReadFile(home.Desktop() / "2012-01-01-00-00-00.jpg"), "the user's own file");
  EXPECT_EQ(std::filesystem::read_symlink(home.Desktop() / "2012-01-01-00-00-00-2.jpg"),
            "/nonexistent/orbilux-target");
  EXPECT_EQ(Decoded("2012-01-01-00-00-00-3.jpg").size(), QSize(200, 200));
  // The count is five: the two saves from 2011, the user's file, the link and the new -3 file.
  EXPECT_EQ(DesktopFiles().size(), 5u) << "no temporary file is left behind";
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SaveTest, SavingBeforeAnyCaptureDoesNothing) {
  mCodeBaseStd::sSavePicture();
  // Without a capture the save writes nothing, not even the Desktop folder.
  EXPECT_FALSE(std::filesystem::exists(home.Desktop()));
  EXPECT_TRUE(dialogs.Shown().empty());
}

TEST_F(SaveTest, MakesAMissingDesktopFolderAndIsSilentWhenItCannotWrite) {
  Capture(200);
  mCodeBaseStd::sSavePicture();
  EXPECT_EQ(DesktopFiles(), std::vector<std::string>{"2011-03-07-09-05-02.jpg"});

  std::filesystem::remove_all(home.Desktop());
  // A plain file now stands where the folder belongs. The save can neither make the folder nor
  // write into it, and it must leave the file unchanged and show no dialog.
  testing_support::WriteFile(home.Desktop(), "a file where the Desktop folder should be");
  mCodeBaseStd::sSavePicture();
  EXPECT_EQ(ReadFile(home.Desktop()), "a file where the Desktop folder should be");
  EXPECT_TRUE(dialogs.Shown().empty());
}
