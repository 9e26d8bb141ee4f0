// The magnifier on the virtual desktop: what it shows, where it captures, dragging and clicking.
#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/cZevMouseOverlay.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "platform/framework/Picture.h"
#include "tests/overlays/ScreenProbe.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using overlay_tests::Distance;
using overlay_tests::OnlyShownOverlay;
using testing_support::PatternAt;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBlue = 0xFF0000FF;

using ScreenPattern = std::function<QRgb(int x, int y)>;

class MagnifierTest : public testing_support::ProgramFixture {
 protected:
  void StartOn(int width, int height) {
    if (width != 1440 || height != 900) UseScreen(width, height);
    desk->setScreenPicture(testing_support::PatternPicture(width, height));
    ASSERT_TRUE(Start());
  }
  void SetUp() override {}

  // Checks the whole 800 x 800 window whose top-left is at (left, top) for size z, against the screen
  // beneath: inside the disc the z/2 square around the middle of the z x z square enlarged two times
  // (2 x 2 blocks; what was off the screen shows the screen beneath), on the rim a 10-pixel ring of
  // ringColour, and beyond the disc the screen beneath. Pixels that the ring's edges share are skipped.
  // Answers the first pixel that is wrong, or "".
  std::string Problem(int left, int top, int z, QRgb ringColour, bool showsImage,
                      const ScreenPattern& beneath = PatternAt) const {
    const QImage screen = desk->composedScreen();
    const double r = z / 2.0;
    for (int wy = 0; wy < 800; ++wy) {
      for (int wx = 0; wx < 800; ++wx) {
        const int x = left + wx, y = top + wy;
        if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
        const double d = Distance(wx, wy, r, r);
        QRgb want;
        if (d <= r - 11) {
          const int sx = left + z / 4 + wx / 2, sy = top + z / 4 + wy / 2;
          const bool sourceOnScreen = sx >= 0 && sy >= 0 && sx < screen.width() && sy < screen.height();
          want = showsImage && sourceOnScreen ? beneath(sx, sy) : beneath(x, y);
        } else if (d >= r - 9 && d <= r - 1) {
          want = ringColour;
        } else if (d >= r + 1) {
          want = beneath(x, y);
        } else {
          continue;
        }
        if (screen.pixel(x, y) != want)
          return "window pixel " + std::to_string(wx) + "," + std::to_string(wy) + " at distance " +
                 std::to_string(d);
      }
    }
    return "";
  }

  std::string ImageProblem(int left, int top, int z, const ScreenPattern& beneath = PatternAt) const {
    return Problem(left, top, z, kBlack, true, beneath);
  }
};

}  // namespace

TEST_F(MagnifierTest, ShowsTheMiddleSquareEnlargedTwiceInADiscWithABlackRim) {
  StartOn(1440, 900);
  for (int z : {200, 400, 800}) {
    mCodeBaseGlv::pZoomSize = z;
    mCodeBaseStd::sZoomSetup();
    ASSERT_TRUE(app->pZoomStatus);
    // The 800 x 800 window centred on the screen, whatever the size.
    EXPECT_EQ(app->myMagnifyOverlay->Left(), 320);
    EXPECT_EQ(app->myMagnifyOverlay->Top(), 50);
    EXPECT_EQ(app->myMagnifyOverlay->Width(), 800);
    EXPECT_EQ(app->myMagnifyOverlay->Height(), 800);
    EXPECT_EQ(ImageProblem(320, 50, z), "") << "size " << z;
    mCodeBaseStd::sZoomSetup();
    EXPECT_FALSE(app->pZoomStatus);
    EXPECT_EQ(OnlyShownOverlay(*desk), nullptr);
  }
}

TEST_F(MagnifierTest, OnAScreenSmallerThanTheWindowItLiesPartlyOffTheScreen) {
  StartOn(640, 480);
  ASSERT_EQ(mCodeBaseGlv::pZoomSize, 300);  // the first start's default
  mCodeBaseStd::sZoomSetup();
  EXPECT_EQ(app->myMagnifyOverlay->Left(), -80);
  EXPECT_EQ(app->myMagnifyOverlay->Top(), -160);
  // The capture starts at (-5, -85): its part above and left of the screen is shown clear.
  EXPECT_EQ(ImageProblem(-80, -160, 300), "");
}

TEST_F(MagnifierTest, DraggingShowsTheBlueRimAloneAndTheReleaseCapturesAtTheNewPlace) {
  StartOn(1440, 900);
  mCodeBaseGlv::pZoomSize = 400;
  mCodeBaseStd::sZoomSetup();
  desk->pressButton(520, 250);
  ASSERT_TRUE(desk->clicksBeneath().empty()) << "the magnifier takes the press";
  desk->movePointer(560, 280);
  desk->movePointer(600, 310);
  EXPECT_EQ(app->myMagnifyOverlay->Left(), 400);
  EXPECT_EQ(app->myMagnifyOverlay->Top(), 110);
  EXPECT_EQ(Problem(400, 110, 400, kBlue, false), "");

  desk->releaseButton(600, 310);
  EXPECT_EQ(ImageProblem(400, 110, 400), "");
}

TEST_F(MagnifierTest, AClickWithoutMovingCapturesTheScreenAgain) {
  StartOn(1440, 900);
  mCodeBaseGlv::pZoomSize = 400;
  mCodeBaseStd::sZoomSetup();
  // The capture sees the screen, not the magnifier's own image.
  desk->pressButton(520, 250);
  desk->releaseButton(520, 250);
  EXPECT_EQ(ImageProblem(320, 50, 400), "");

  desk->setScreenPicture(testing_support::PatternPicture(1440, 900, 37));
  const auto shifted = [](int x, int y) { return PatternAt(x + 37, y); };
  desk->pressButton(520, 250);
  desk->releaseButton(520, 250);
  EXPECT_EQ(ImageProblem(320, 50, 400, shifted), "");
}

// The rim alone is on the screen while the program waits, and the capture is taken after the wait: what
// the screen shows once the wait is over (here a new picture beneath) is what gets magnified.
TEST_F(MagnifierTest, TheWaitComesBetweenTheRimAloneOnTheScreenAndTheCapture) {
  StartOn(1440, 900);
  mCodeBaseGlv::pZoomSize = 400;
  mCodeBaseStd::sZoomSetup();
  waits.clear();
  std::string atWait = "no wait";
  duringWait = [&] {
    atWait = Problem(320, 50, 400, kBlack, false);
    desk->setScreenPicture(testing_support::PatternPicture(1440, 900, 37));
  };
  desk->pressButton(520, 250);
  desk->releaseButton(520, 250);
  EXPECT_EQ(waits, std::vector<double>{0.1});
  EXPECT_EQ(atWait, "") << "the rim alone over the screen during the wait";
  const auto shifted = [](int x, int y) { return PatternAt(x + 37, y); };
  EXPECT_EQ(ImageProblem(320, 50, 400, shifted), "") << "the capture after the wait";
}

TEST_F(MagnifierTest, ANewSizeShowsAtTheNextClickInTheSameWindow) {
  StartOn(1440, 900);
  mCodeBaseGlv::pZoomSize = 400;
  mCodeBaseStd::sZoomSetup();
  mCodeBaseGlv::pZoomSize = 200;
  EXPECT_EQ(ImageProblem(320, 50, 400), "") << "nothing is redrawn when the size changes";
  desk->pressButton(520, 250);
  desk->releaseButton(520, 250);
  EXPECT_EQ(ImageProblem(320, 50, 200), "");
  EXPECT_EQ(app->myMagnifyOverlay->Width(), 800);
  EXPECT_EQ(app->pPicture->Width(), 200);
}

TEST_F(MagnifierTest, TogglingTwiceLeavesItOffAndTheNextShowsANewWindowAtTheStart) {
  StartOn(1440, 900);
  mCodeBaseGlv::pZoomSize = 400;
  mCodeBaseStd::sZoomSetup();
  const framework::Ref<MagnifyOverlay> first = app->myMagnifyOverlay;
  desk->pressButton(520, 250);
  desk->movePointer(620, 350);
  desk->releaseButton(620, 350);
  ASSERT_EQ(first->Left(), 420);

  mCodeBaseStd::sZoomSetup();
  EXPECT_FALSE(app->pZoomStatus);
  EXPECT_FALSE(first->HasWindow());
  EXPECT_EQ(OnlyShownOverlay(*desk), nullptr);
  ASSERT_TRUE(app->pPicture) << "the last capture is kept after switch-off";
  EXPECT_EQ(app->pPicture->Width(), 400);

  mCodeBaseStd::sZoomSetup();
  EXPECT_NE(app->myMagnifyOverlay, first);
  EXPECT_EQ(app->myMagnifyOverlay->Left(), 320);
  EXPECT_EQ(app->myMagnifyOverlay->Top(), 50);
  EXPECT_EQ(ImageProblem(320, 50, 400), "");
}

TEST_F(MagnifierTest, SwitchingOnClosesTheRingFirst) {
  StartOn(1440, 900);
  mCodeBaseStd::sMouseDazuvozShow();
  const framework::Ref<cZevMouseOverlay> ring = app->pMouseOverlay;
  mCodeBaseStd::sZoomSetup();
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  EXPECT_FALSE(ring->HasWindow());
  const desktop::VirtualOverlay* only = OnlyShownOverlay(*desk);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->geometry().width, 800);
  desk->movePointer(300, 300);  // the monitor leaves a ring that is off alone
  EXPECT_FALSE(ring->HasWindow());
}

TEST_F(MagnifierTest, ASizeOutsideTwoHundredToEightHundredIsBroughtIntoIt) {
  StartOn(1440, 900);
  const struct { int32_t stored, used; } cases[] = {{-300, 200}, {1000, 800}};
  for (const auto& c : cases) {
    mCodeBaseGlv::pZoomSize = c.stored;
    mCodeBaseStd::sZoomSetup();
    ASSERT_TRUE(app->pPicture);
    EXPECT_EQ(app->pPicture->Width(), c.used);
    EXPECT_EQ(ImageProblem(320, 50, c.used), "") << c.stored;
    mCodeBaseStd::sZoomSetup();
  }
}
