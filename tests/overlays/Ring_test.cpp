// The dazuvoz ring, its click target and the mouse monitor, as the whole program runs them on the
// virtual desktop.
#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "overlays/MagnifyOverlay.h"
#include "overlays/MyCarbonMonitorEventsMBS.h"
#include "overlays/cZevMouseOverlay.h"
#include "overlays/mCodeBaseStdOverlays.h"
#include "tests/overlays/ScreenProbe.h"
#include "tests/support/ProgramFixture.h"

#include <gtest/gtest.h>

#include <QColor>

#include <functional>
#include <string>

using overlay_tests::Distance;
using overlay_tests::OnlyShownOverlay;
using testing_support::PatternAt;

namespace {

constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kTargetBlue = 0xFF000064;

class RingTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    desk->setScreenPicture(testing_support::PatternPicture(1440, 900));
    ASSERT_TRUE(Start());
  }

  // The ring for the dazuvoz at (px, py): its window's top-left lies at the dazuvoz less (30, 28), and its
  // circle, of radius 17.5 with a 5-pixel stroke, about window (30.5, 31.5). So every pixel wholly inside
  // the stroke is black, and every pixel of the window wholly off it shows the screen beneath, the
  // dazuvoz's own pixel among them. Answers the first pixel that is wrong, or "".
  std::string RingProblem(int px, int py) const {
    const QImage screen = desk->composedScreen();
    const double cx = px + 0.5, cy = py + 3.5;
    for (int y = py - 28; y < py + 72; ++y) {
      for (int x = px - 30; x < px + 70; ++x) {
        if (x < 0 || y < 0 || x >= screen.width() || y >= screen.height()) continue;
        const double d = Distance(x, y, cx, cy);
        const QRgb got = screen.pixel(x, y);
        const bool onStroke = d >= 16 && d <= 19, offStroke = d < 14 || d > 21;
        if ((onStroke && got != kBlack) || (offStroke && got != PatternAt(x, y)))
          return "pixel " + std::to_string(x) + "," + std::to_string(y) + " at distance " + std::to_string(d);
      }
    }
    return "";
  }

  bool RingShown(int px, int py) const { return RingProblem(px, py).empty(); }

  // The target's circle: radius 25 about window (31, 31), a 12-pixel stroke, for the window at (left, top).
  bool TargetShown(int left, int top) const {
    const QImage screen = desk->composedScreen();
    return screen.pixel(left + 56, top + 31) == kTargetBlue &&
           screen.pixel(left + 6, top + 31) == kTargetBlue &&
           screen.pixel(left + 31, top + 56) == kTargetBlue;
  }

  int OverlayAlphaAt(int wx, int wy) const {
    const desktop::VirtualOverlay* overlay = OnlyShownOverlay(*desk);
    return overlay ? qAlpha(overlay->picture().pixel(wx, wy)) : -1;
  }
};

}  // namespace

TEST_F(RingTest, FollowsEachMovementWithTheTipAtThirtyTwentyEight) {
  mCodeBaseStd::sMouseDazuvozShow();
  desk->movePointer(500, 400);
  EXPECT_EQ(app->pMouseX, 500);
  EXPECT_EQ(app->pMouseY, 400);
  EXPECT_EQ(app->pMouseOverlay->Left(), 470);
  EXPECT_EQ(app->pMouseOverlay->Top(), 372);
  EXPECT_EQ(RingProblem(500, 400), "");
  EXPECT_EQ(desk->composedScreen().pixel(500, 400), PatternAt(500, 400)) << "the tip itself stays clear";

  // Reported positions are truncated to whole pixels.
  desk->movePointer(700.9, 120.6);
  EXPECT_EQ(app->pMouseX, 700);
  EXPECT_EQ(app->pMouseY, 120);
  EXPECT_EQ(RingProblem(700, 120), "");
  EXPECT_TRUE(RingShown(700, 120));
  ASSERT_TRUE(OnlyShownOverlay(*desk)) << "one ring window, moved";
  EXPECT_EQ(desk->composedScreen().pixel(500 + 17, 403), PatternAt(500 + 17, 403)) << "nothing left behind";
}

TEST_F(RingTest, FirstShowsAroundTheRememberedPositionBeforeAnyMovement) {
  // The start-up default for 1440 x 900 is (680, 310).
  mCodeBaseStd::sMouseDazuvozShow();
  EXPECT_EQ(app->pMouseOverlay->Left(), 650);
  EXPECT_EQ(app->pMouseOverlay->Top(), 282);
  EXPECT_EQ(RingProblem(680, 310), "");
}

TEST_F(RingTest, AReleaseReplacesTheRingByTheTargetUntilTheNextMovement) {
  mCodeBaseStd::sMouseDazuvozShow();
  desk->movePointer(500, 400);
  desk->releaseButton(500, 400);
  EXPECT_EQ(app->pMouseOverlay->Left(), 470);
  EXPECT_EQ(app->pMouseOverlay->Top(), 372);
  EXPECT_TRUE(TargetShown(470, 372));
  // A pixel of the ring that the target leaves clear.
  EXPECT_EQ(desk->composedScreen().pixel(470 + 42, 372 + 18), PatternAt(470 + 42, 372 + 18));
  // The cross-hair's gap and the window's corner are clear.
  EXPECT_EQ(desk->composedScreen().pixel(470 + 31, 372 + 30), PatternAt(470 + 31, 372 + 30));
  EXPECT_EQ(desk->composedScreen().pixel(470 + 95, 372 + 95), PatternAt(470 + 95, 372 + 95));

  desk->movePointer(520, 410);
  EXPECT_TRUE(RingShown(520, 410));
  EXPECT_FALSE(TargetShown(490, 382));
}

TEST_F(RingTest, TheTargetsCrossHairIsFourArmsOnePixelWideAroundATenPixelGap) {
  mCodeBaseStd::sMouseDazuvozShow();
  desk->movePointer(500, 400);
  desk->releaseButton(500, 400);
  const desktop::VirtualOverlay* target = OnlyShownOverlay(*desk);
  ASSERT_NE(target, nullptr);
  const QImage window = target->picture();
  const auto alpha = [&](int x, int y) { return qAlpha(window.pixel(x, y)); };

  // The arms lie on the lines x = 31 and y = 32 between pixel edges: a line one pixel wide covers half
  // of each pixel beside the line, together one whole pixel, and nothing further out. Where the arms
  // cross the circle's inner part (window 14 to 24 and 35 to 47 along each), nothing else is drawn.
  for (int along = 14; along <= 47; ++along) {
    if (along > 24 && along < 35) continue;
    SCOPED_TRACE(along);
    EXPECT_GT(alpha(30, along), 0);
    EXPECT_GT(alpha(31, along), 0);
    EXPECT_NEAR(alpha(30, along) + alpha(31, along), 255, 3) << "the vertical arm covers one pixel's width";
    EXPECT_EQ(alpha(29, along), 0);
    EXPECT_EQ(alpha(32, along), 0);
    EXPECT_GT(alpha(along, 31), 0);
    EXPECT_GT(alpha(along, 32), 0);
    EXPECT_NEAR(alpha(along, 31) + alpha(along, 32), 255, 3) << "the horizontal arm covers one pixel's width";
    EXPECT_EQ(alpha(along, 30), 0);
    EXPECT_EQ(alpha(along, 33), 0);
  }
  // The gap: the arms end at 25 and begin again at 35 on both axes.
  for (int y = 25; y < 35; ++y)
    for (int x = 25; x < 35; ++x) ASSERT_EQ(alpha(x, y), 0) << x << "," << y;
}

TEST_F(RingTest, ATargetBeforeTheFirstMovementIsDrawnLighter) {
  mCodeBaseStd::sMouseDazuvozShow();
  EXPECT_EQ(OverlayAlphaAt(13, 31), 255) << "the ring at switch-on is drawn opaque";
  desk->releaseButton(0, 0);  // where the pointer is: no movement is reported before the release
  EXPECT_EQ(OverlayAlphaAt(48, 48), 180);

  desk->movePointer(300, 300);
  desk->releaseButton(300, 300);
  EXPECT_EQ(OverlayAlphaAt(48, 48), 255);
}

TEST_F(RingTest, ADragCarriesTheRingAndOnlyTheReleaseDrawsTheTarget) {
  mCodeBaseStd::sMouseDazuvozShow();
  desk->movePointer(500, 400);
  desk->pressButton(500, 400);  // on the ring's clear centre: the press goes to the window beneath
  ASSERT_EQ(desk->clicksBeneath().size(), 1u);
  desk->movePointer(560, 430);
  desk->movePointer(600, 450);
  EXPECT_TRUE(RingShown(600, 450));
  EXPECT_FALSE(TargetShown(570, 422));
  desk->releaseButton(600, 450);
  EXPECT_TRUE(TargetShown(570, 422));
}

TEST_F(RingTest, NearTheTopLeftCornerTheWindowLiesPartlyOffTheScreen) {
  mCodeBaseStd::sMouseDazuvozShow();
  desk->movePointer(10, 5);
  EXPECT_EQ(app->pMouseOverlay->Left(), -20);
  EXPECT_EQ(app->pMouseOverlay->Top(), -23);
  EXPECT_EQ(RingProblem(10, 5), "");
}

TEST_F(RingTest, MovementsAndReleasesWithTheRingOffDrawNothing) {
  desk->movePointer(123, 456);
  desk->releaseButton(123, 456);
  EXPECT_EQ(app->pMouseX, 123);
  EXPECT_EQ(app->pMouseY, 456);
  EXPECT_TRUE(desk->openOverlays().empty());
  EXPECT_EQ(desk->overlaysCreated(), 0);

  EXPECT_TRUE(app->mEvents->Event_MouseMoved(7.9f, 8.2f, 0, 0, 0));
  EXPECT_TRUE(app->mEvents->Event_MouseDragged(9, 10, 0, 0, 0, 0, 1, 1));
  EXPECT_TRUE(app->mEvents->Event_MouseUp(9, 10, 0, 1, 1, 0));
  EXPECT_EQ(app->pMouseX, 9);
  EXPECT_EQ(app->pMouseY, 10);
  EXPECT_TRUE(desk->openOverlays().empty());
}

TEST_F(RingTest, OnOffOnMakesASecondOverlayAndClosesTheFirst) {
  mCodeBaseStd::sMouseDazuvozShow();
  const framework::Ref<cZevMouseOverlay> first = app->pMouseOverlay;
  mCodeBaseStd::sMouseDazuvozShow();
  EXPECT_FALSE(app->pMouseOverlayEnabled);
  EXPECT_EQ(app->pMouseOverlay, first) << "the closed overlay stays until the next switch-on";
  EXPECT_FALSE(first->HasWindow());
  EXPECT_EQ(OnlyShownOverlay(*desk), nullptr);

  desk->movePointer(400, 300);  // with the ring off nothing is drawn
  EXPECT_EQ(OnlyShownOverlay(*desk), nullptr);

  mCodeBaseStd::sMouseDazuvozShow();
  EXPECT_TRUE(app->pMouseOverlayEnabled);
  EXPECT_NE(app->pMouseOverlay, first);
  EXPECT_TRUE(RingShown(400, 300));
  ASSERT_NE(OnlyShownOverlay(*desk), nullptr);
}

TEST_F(RingTest, SwitchingOnClosesTheMagnifierFirst) {
  mCodeBaseStd::sZoomSetup();
  ASSERT_TRUE(app->pZoomStatus);
  const framework::Ref<MagnifyOverlay> magnifier = app->myMagnifyOverlay;
  mCodeBaseStd::sMouseDazuvozShow();
  EXPECT_FALSE(app->pZoomStatus);
  EXPECT_FALSE(magnifier->HasWindow());
  EXPECT_EQ(app->myMagnifyOverlay, magnifier);
  EXPECT_TRUE(app->pMouseOverlayEnabled);
  const desktop::VirtualOverlay* only = OnlyShownOverlay(*desk);
  ASSERT_NE(only, nullptr);
  EXPECT_EQ(only->geometry().width, 100);
}

// The ring window on its own, without the monitor: pressing on its drawn pixels and dragging moves it,
// and the release draws the ring afresh where it stands.
using RingWindowTest = testing_support::ProgramFixture;

TEST_F(RingWindowTest, DraggingTheRingMovesItAndTheReleaseRedrawsIt) {
  desk->setScreenPicture(testing_support::PatternPicture(1440, 900));

  auto ring = framework::New<cZevMouseOverlay>();
  ring->Init(100, 100, 100, 100, nullptr);
  ring->Moveable = true;
  ring->IgnoreClicks(false);
  ring->ForeColor(framework::RGB(255, 0, 0));
  ring->FillRect(70, 70, 20, 20);  // something besides the ring, which the release clears
  ring->sDrawCursor();

  // The ring's leftmost part: window (13, 31).
  desk->pressButton(113, 131);
  ASSERT_TRUE(desk->clicksBeneath().empty()) << "the drawn ring takes the press";
  desk->movePointer(133, 141);
  desk->movePointer(153, 156);
  EXPECT_EQ(ring->Left(), 140);
  EXPECT_EQ(ring->Top(), 125);
  EXPECT_EQ(desk->composedScreen().pixel(140 + 80, 125 + 80), 0xFFFF0000) << "not redrawn before the release";
  desk->releaseButton(153, 156);

  const QImage screen = desk->composedScreen();
  EXPECT_EQ(screen.pixel(140 + 80, 125 + 80), PatternAt(140 + 80, 125 + 80)) << "cleared at the release";
  EXPECT_EQ(screen.pixel(140 + 13, 125 + 31), kBlack) << "the ring drawn again";
  EXPECT_EQ(screen.pixel(113, 131), PatternAt(113, 131)) << "nothing at the old place";
}

// The ring where the program puts it, at switch-on and after a reported movement, takes a press on its
// drawn pixels and follows a drag of them. No monitor reports the pointer here: with one, the ring would
// follow the test's pointer to the stroke and leave its clear middle under it.
TEST_F(RingWindowTest, WhereTheProgramPutsItTheRingTakesAPressOnItsStrokeAndFollowsADrag) {
  desk->setScreenPicture(testing_support::PatternPicture(1440, 900));
  desk->refusePointerMonitor(true);
  ASSERT_TRUE(Start());
  const struct {
    const char* what;
    std::function<void()> place;
  } placements[] = {
      {"switched on", [] { mCodeBaseStd::sMouseDazuvozShow(); }},
      {"moved", [&] { app->mEvents->Event_MouseMoved(500, 400, 0, 0, 0); }},
  };
  for (const auto& placement : placements) {
    SCOPED_TRACE(placement.what);
    placement.place();
    const int left = app->pMouseOverlay->Left(), top = app->pMouseOverlay->Top();
    const size_t beneath = desk->clicksBeneath().size();
    desk->pressButton(left + 13, top + 31);  // the ring's leftmost part
    EXPECT_EQ(desk->clicksBeneath().size(), beneath) << "the ring takes the press";
    desk->movePointer(left + 33, top + 41);
    desk->releaseButton(left + 33, top + 41);
    EXPECT_EQ(app->pMouseOverlay->Left(), left + 20);
    EXPECT_EQ(app->pMouseOverlay->Top(), top + 10);
    const desktop::VirtualOverlay* ring = OnlyShownOverlay(*desk);
    ASSERT_NE(ring, nullptr);
    EXPECT_GT(qAlpha(ring->picture().pixel(13, 31)), 0) << "the ring drawn again where it was dropped";
    EXPECT_EQ(desk->composedScreen().pixel(left + 13, top + 31), PatternAt(left + 13, top + 31))
        << "gone from there";
  }
}
