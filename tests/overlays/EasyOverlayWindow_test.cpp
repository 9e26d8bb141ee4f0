/*
 * Tests EasyOverlayWindow's state, its calls into the recorded context and its mouse handling on
 * the virtual desktop. Before Init the state reads zero, and calls that need the context throw.
 * Init creates the desktop overlay or reuses the one it has, clears it and sets the default
 * colour, opacity, line width and font without flushing. Drawing reaches the screen only through
 * DrawWindow, Refresh or Update, which the desktop counts as presents. The answer MouseDown gives
 * decides whether later MouseUp and MouseDrag reach the handlers, and Moveable makes a drag move
 * the window and report WindowDragAction.
 */
#include "overlays/EasyOverlayWindow.h"
#include "platform/framework/MessageDialog.h"
#include "tests/overlays/EasyOverlayTestSupport.h"

#include <gtest/gtest.h>

namespace {

using overlay_testing::Describe;
using overlay_testing::OverlayTest;
using overlay_testing::Probe;
using Strings = std::vector<std::string>;

TEST_F(OverlayTest, BeforeInitTheStateIsZeroAndTheContextIsMissing) {
  auto overlay = framework::New<Probe>();
  EXPECT_EQ(overlay->ForeColor(), 0u);
  EXPECT_EQ(overlay->ForeColorTransparency(), 0);
  EXPECT_EQ(overlay->LineWidth(), 0);
  EXPECT_EQ(overlay->TextFont(), "");
  EXPECT_EQ(overlay->TextSize(), 0);
  // Moveable is a plain field and starts false.
  EXPECT_FALSE(overlay->Moveable);

  // Refresh before Init raises no Paint and presents nothing.
  overlay->Refresh();
  EXPECT_TRUE(overlay->events.empty());
  EXPECT_EQ(desk.presentCount(), 0);

  EXPECT_THROW(overlay->Clear(), framework::NilObjectException);
  EXPECT_THROW(overlay->DrawWindow(), framework::NilObjectException);
  EXPECT_THROW(overlay->ForeColor(framework::RGB(1, 2, 3)), framework::NilObjectException);
  EXPECT_THROW(overlay->ForeColorTransparency(10), framework::NilObjectException);
  EXPECT_THROW(overlay->LineWidth(3), framework::NilObjectException);
  EXPECT_THROW(overlay->DrawOval(0, 0, 10, 10), framework::NilObjectException);
  // The setters that threw stored nothing: colour and width still read zero.
  EXPECT_EQ(overlay->ForeColor(), 0u);  // a failed setter stores nothing
  EXPECT_EQ(overlay->LineWidth(), 0);

  // Font and size are kept in the object and need no context, so they work before Init.
  overlay->TextFont("Courier");
  overlay->TextSize(12);
  EXPECT_EQ(overlay->TextFont(), "Courier");
  EXPECT_EQ(overlay->TextSize(), 12);
}

TEST_F(OverlayTest, InitShowsTheWindowWithTheDefaultStateAndFlushesNothing) {
  auto overlay = framework::New<Probe>();
  // Recording before Init captures Init's own context calls.
  auto calls = Record(*overlay);
  overlay->Init(100, 200, 50, 60, nullptr);

  ASSERT_NE(OnlyOverlay(), nullptr);
  EXPECT_EQ(OnlyOverlay()->geometry(), (desktop::ScreenRect{100, 200, 50, 60}));
  EXPECT_TRUE(OnlyOverlay()->shown());
  EXPECT_EQ(desk.presentCount(), 0);
  EXPECT_EQ(overlay->ForeColor(), 0u);
  EXPECT_EQ(overlay->ForeColorTransparency(), 255);
  EXPECT_EQ(overlay->LineWidth(), 1);
  EXPECT_EQ(overlay->TextFont(), "Helvetica");
  EXPECT_EQ(overlay->TextSize(), 36);
  // The colour is set while the transparency is still the new object's 0, then made opaque.
  EXPECT_EQ(Describe(*calls), (Strings{"ClearRect(0, 0, 50, 60)", "SetRGBFillColor(0, 0, 0, 0)",
                                       "SetRGBStrokeColor(0, 0, 0, 0)", "SetRGBFillColor(0, 0, 0, 1)",
                                       "SetRGBStrokeColor(0, 0, 0, 1)", "SetLineWidth(1)"}));
  EXPECT_EQ(overlay->Context()->FillColor(), (kit::CGContextMBS::RGBA{0, 0, 0, 1}));

  // Clear issues one ClearRect over the whole 50 x 60 window.
  overlay->Clear();
  EXPECT_EQ(Describe(*calls).back(), "ClearRect(0, 0, 50, 60)");
}

TEST_F(OverlayTest, ColourAndTransparencyReachTheContextUnclamped) {
  struct Case {
    const char* what;
    std::function<void(EasyOverlayWindow&)> set;
    Strings expected;
  };
  // Each case sets values on a new window and compares the last context calls. 300 / 255 gives
  // alpha 1.17647064 and -51 / 255 gives -0.2, passed on without clamping. For 0xAB00FF33 only the
  // low 24 bits become colour: 0x00 / 255 = 0, 0xFF / 255 = 1, 0x33 / 255 = 0.2.
  const std::vector<Case> cases = {
      {"grey at 180",
       [](EasyOverlayWindow& o) {
         // The transparency is set first, so the colour call already carries 180 / 255.
         o.ForeColorTransparency(180);
         o.ForeColor(framework::RGB(200, 200, 200));
       },
       {"SetRGBFillColor(0.784313738, 0.784313738, 0.784313738, 0.70588237)",
        "SetRGBStrokeColor(0.784313738, 0.784313738, 0.784313738, 0.70588237)"}},
      {"transparency 300",
       [](EasyOverlayWindow& o) { o.ForeColorTransparency(300); },
       {"SetRGBFillColor(0, 0, 0, 1.17647064)", "SetRGBStrokeColor(0, 0, 0, 1.17647064)"}},
      {"negative transparency",
       [](EasyOverlayWindow& o) { o.ForeColorTransparency(-51); },
       {"SetRGBFillColor(0, 0, 0, -0.200000003)", "SetRGBStrokeColor(0, 0, 0, -0.200000003)"}},
      {"bits above the colour",
       [](EasyOverlayWindow& o) { o.ForeColor(0xAB00FF33u); },
       {"SetRGBFillColor(0, 1, 0.200000003, 1)", "SetRGBStrokeColor(0, 1, 0.200000003, 1)"}},
      {"line width", [](EasyOverlayWindow& o) { o.LineWidth(-3); }, {"SetLineWidth(-3)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto overlay = framework::New<Probe>();
    overlay->Init(0, 0, 100, 100, nullptr);
    // Recording after Init keeps Init's calls out of the log.
    auto calls = Record(*overlay);
    c.set(*overlay);
    const Strings got = Describe(*calls);
    ASSERT_GE(got.size(), c.expected.size());
    // Only the tail is compared, since a setter may issue other calls before these.
    EXPECT_EQ(Strings(got.end() - static_cast<long>(c.expected.size()), got.end()), c.expected);
  }

  auto overlay = framework::New<Probe>();
  overlay->Init(0, 0, 10, 10, nullptr);
  overlay->ForeColorTransparency(300);
  EXPECT_EQ(overlay->ForeColorTransparency(), 300);
  overlay->ForeColor(0xAB00FF33u);
  // The getters return the values as given, the top byte and the out-of-range transparency
  // included.
  EXPECT_EQ(overlay->ForeColor(), 0xAB00FF33u);  // stored as given
}

TEST_F(OverlayTest, RepeatedInitMovesTheOneWindowAndResetsTheState) {
  auto overlay = framework::New<Probe>();
  overlay->Init(10, 20, 100, 100, nullptr);
  // Moveable and TextSize are changed so the later Init can show which state it resets and which
  // it keeps.
  overlay->Moveable = true;
  overlay->ForeColor(framework::RGB(0, 0, 100));
  overlay->ForeColorTransparency(180);
  overlay->LineWidth(12);
  overlay->TextSize(10);
  overlay->FillRect(0, 0, 100, 100);
  overlay->DrawWindow();

  auto calls = Record(*overlay);
  // The second Init reuses the window: overlaysCreated stays 1 and only the geometry moves.
  overlay->Init(300, 400, 100, 100, nullptr);
  EXPECT_EQ(desk.overlaysCreated(), 1);
  ASSERT_NE(OnlyOverlay(), nullptr);
  EXPECT_EQ(OnlyOverlay()->geometry(), (desktop::ScreenRect{300, 400, 100, 100}));
  EXPECT_EQ(overlay->ForeColor(), 0u);
  EXPECT_EQ(overlay->ForeColorTransparency(), 255);
  EXPECT_EQ(overlay->LineWidth(), 1);
  EXPECT_EQ(overlay->TextSize(), 36);
  // Moveable survives Init, while colour, transparency, width and text size go back to their
  // defaults.
  EXPECT_TRUE(overlay->Moveable);
  // The window keeps showing the old picture until the next flush; then it is empty.
  EXPECT_EQ(Describe(*calls)[0], "ClearRect(0, 0, 100, 100)");
  overlay->DrawWindow();
  // After the flush, the pixel FillRect had made opaque is clear.
  EXPECT_EQ(qAlpha(OnlyOverlay()->picture().pixel(50, 50)), 0);

  overlay->Init(5, 6, 40, 30, nullptr);  // a new size: still the same window
  EXPECT_EQ(desk.overlaysCreated(), 1);
  EXPECT_EQ(OnlyOverlay()->geometry(), (desktop::ScreenRect{5, 6, 40, 30}));
  overlay->FillRect(0, 0, 40, 30);
  overlay->DrawWindow();
  EXPECT_EQ(OnlyOverlay()->picture().size(), QSize(40, 30));

  // Each mouse event reaches the handlers once.
  overlay->events.clear();
  desk.pressButton(10, 10);
  desk.releaseButton(10, 10);
  // The window now lies at (5, 6), so the press at desktop (10, 10) is window (5, 4). The press
  // raises a move to that point first, and each handler is reached once.
  EXPECT_EQ(overlay->events,
            (Strings{"MouseMove(5, 4, 0)", "MouseDown(5, 4, 1, 0, 1)", "MouseUp(5, 4, 1, 0, 1)"}));
}

TEST_F(OverlayTest, AFailedCreateBeepsOnceAndInitCarriesOn) {
  // The desktop refuses to create overlays, so the create inside Init fails.
  desk.refuseOverlays(true);
  auto overlay = framework::New<Probe>();
  const int beeps = framework::BeepCount();
  overlay->Init(100, 200, 50, 60, nullptr);
  EXPECT_EQ(framework::BeepCount(), beeps + 1);
  EXPECT_EQ(overlay->ForeColorTransparency(), 255);
  EXPECT_EQ(overlay->LineWidth(), 1);
  EXPECT_EQ(overlay->TextFont(), "Helvetica");
  // State and size are set as if the window existed.
  EXPECT_EQ(overlay->Width(), 50);
  // Drawing goes on into a window that shows nowhere.
  overlay->DrawOval(0, 0, 10, 10);
  overlay->DrawWindow();
  EXPECT_EQ(desk.presentCount(), 0);

  // A later Init may get a window.
  desk.refuseOverlays(false);
  overlay->Init(100, 200, 50, 60, nullptr);
  // The Init that gets a window does not beep, and overlaysCreated counts only that one window.
  EXPECT_EQ(framework::BeepCount(), beeps + 1);
  EXPECT_EQ(desk.overlaysCreated(), 1);
}

TEST_F(OverlayTest, RefreshPaintsThenFlushes) {
  auto overlay = framework::New<Probe>();
  overlay->Init(0, 0, 20, 20, nullptr);
  // The handler checks that it is given the overlay itself and that nothing has been presented
  // yet, which shows Refresh paints before it flushes.
  overlay->onPaint = [&](EasyOverlayWindow& o) {
    EXPECT_EQ(&o, overlay.get());
    EXPECT_EQ(desk.presentCount(), 0);  // not yet flushed
    o.FillRect(0, 0, 20, 20);
  };
  overlay->Refresh();
  EXPECT_EQ(overlay->events, Strings{"Paint"});
  ASSERT_EQ(desk.presentCount(), 1);
  EXPECT_EQ(qAlpha(OnlyOverlay()->picture().pixel(10, 10)), 255);

  // Without a Paint handler Refresh only flushes.
  auto bare = framework::New<EasyOverlayWindow>();
  bare->Init(0, 0, 20, 20, nullptr);
  bare->FillRect(0, 0, 5, 5);
  // A plain EasyOverlayWindow has no Paint override; its Refresh still presents, which brings the
  // count to 2.
  bare->Refresh();
  EXPECT_EQ(desk.presentCount(), 2);
}

TEST_F(OverlayTest, UpdateTakesTheNewSizeAndKeepsTheContextState) {
  auto overlay = framework::New<Probe>();
  overlay->Init(0, 0, 50, 50, nullptr);
  overlay->ForeColorTransparency(100);
  overlay->LineWidth(7);
  overlay->FillRect(0, 0, 50, 50);
  overlay->Width(80);
  overlay->Height(70);
  auto calls = Record(*overlay);
  overlay->Update();
  // Update clears at the new 80 x 70 size and flushes, raising Paint in between. It sets neither
  // colour nor line width again.
  EXPECT_EQ(Describe(*calls), (Strings{"ClearRect(0, 0, 80, 70)", "Flush()"}));
  EXPECT_EQ(overlay->events, Strings{"Paint"});
  EXPECT_EQ(OnlyOverlay()->geometry(), (desktop::ScreenRect{0, 0, 80, 70}));
  EXPECT_EQ(OnlyOverlay()->picture().size(), QSize(80, 70));
  // This desktop's overlay keeps one context for its life, so the colour and width survive.
  EXPECT_EQ(overlay->Context()->LineWidth(), 7);
  EXPECT_EQ(overlay->LineWidth(), 7);
  EXPECT_EQ(overlay->ForeColorTransparency(), 100);
}

// A window at (100, 200), 50 x 60, drawn all over so that it takes every click on it.
class OverlayMouseTest : public OverlayTest {
 protected:
  OverlayMouseTest() {
    overlay = framework::New<Probe>();
    overlay->Init(100, 200, 50, 60, nullptr);
    // Every pixel is drawn, so the desktop sends clicks on the window to it rather than to the
    // window beneath.
    overlay->FillRect(0, 0, 50, 60);
    overlay->DrawWindow();
  }
  framework::Ref<Probe> overlay;
};

TEST_F(OverlayMouseTest, EventsArriveInWindowCoordinates) {
  desk.movePointer(110, 205);
  desk.pressButton(130, 240, 1);
  desk.releaseButton(130, 240, 1);
  // Desktop (110, 205) minus the window's (100, 200) gives (10, 5). The press at (130, 240) first
  // moves the pointer there, raising the second move.
  EXPECT_EQ(overlay->events, (Strings{"MouseMove(10, 5, 0)", "MouseMove(30, 40, 0)",
                                      "MouseDown(30, 40, 1, 0, 1)", "MouseUp(30, 40, 1, 0, 1)"}));
  // The answers to the kit: Moveable for a press, False for the rest.
  EXPECT_FALSE(overlay->Event_MouseDown(130, 240, 1, 0, 1));
  overlay->Moveable = true;
  EXPECT_TRUE(overlay->Event_MouseDown(130, 240, 1, 0, 1));
  EXPECT_FALSE(overlay->Event_MouseUp(130, 240, 1, 0, 1));
  EXPECT_FALSE(overlay->Event_MouseMoved(130, 240, 0, 0, 0));
  EXPECT_FALSE(overlay->Event_MouseDragged(130, 240, 1, 0, 0, 0));
}

TEST_F(OverlayMouseTest, DraggingAMoveableWindowMovesItAndReportsThePlace) {
  overlay->Moveable = true;
  desk.pressButton(130, 240);
  desk.movePointer(135, 237);
  // A pointer move of (+5, -3) after the press moves the window by the same amount: from 100 to
  // 105 and from 200 to 197.
  EXPECT_EQ(overlay->Left(), 105);
  EXPECT_EQ(overlay->Top(), 197);
  EXPECT_EQ(OnlyOverlay()->geometry(), (desktop::ScreenRect{105, 197, 50, 60}));
  desk.movePointer(135, 237);  // no movement: no drag action
  desk.movePointer(145, 257);
  desk.releaseButton(145, 257);
  // The window follows the pointer, so in window coordinates every drag stays at the pressed (30,
  // 40). The repeated move to the same place raises MouseDrag but no WindowDragAction.
  EXPECT_EQ(overlay->events,
            (Strings{"MouseMove(30, 40, 0)", "MouseDown(30, 40, 1, 0, 1)", "WindowDragAction(105, 197)",
                     "MouseDrag(30, 40, 1, 0)", "MouseDrag(30, 40, 1, 0)", "WindowDragAction(115, 217)",
                     "MouseDrag(30, 40, 1, 0)", "MouseUp(30, 40, 1, 0, 1)"}));
  // The composed screen shows the window at its new place.
  const QImage screen = desk.composedScreen();
  // (116, 218) lies inside the window now at (115, 217); (110, 210) is where it was and shows the
  // white screen again.
  EXPECT_EQ(screen.pixel(116, 218), qRgb(0, 0, 0));
  EXPECT_EQ(screen.pixel(110, 210), qRgb(255, 255, 255));
}

TEST_F(OverlayMouseTest, DragOfAFractionMovesByTheTruncatedSum) {
  overlay->Moveable = true;
  overlay->Event_MouseDown(130, 240, 1, 0, 1);
  overlay->Event_MouseDragged(130.5f, 239.25f, 1, 0.5f, -0.75f, 0);
  // Top + dy = 199.25 and Left + dx = 100.5, truncated; a movement it was, so the place is reported.
  EXPECT_EQ(overlay->Top(), 199);
  EXPECT_EQ(overlay->Left(), 100);
  EXPECT_EQ(overlay->events.back(), "MouseDrag(30, 40, 1, 0)");
  // events[0] is the MouseDown; the new place is reported before the drag handler runs.
  EXPECT_EQ(overlay->events[1], "WindowDragAction(100, 199)");
}

TEST_F(OverlayMouseTest, WithoutMoveableTheWindowStaysAndDragsStillReachAnAnsweredPress) {
  desk.pressButton(130, 240);
  desk.movePointer(140, 250);
  desk.releaseButton(140, 250);
  EXPECT_EQ(overlay->Left(), 100);
  EXPECT_EQ(overlay->Top(), 200);
  // The window stayed at (100, 200), so the drag and release at (140, 250) arrive as window (40,
  // 50).
  EXPECT_EQ(overlay->events, (Strings{"MouseMove(30, 40, 0)", "MouseDown(30, 40, 1, 0, 1)",
                                      "MouseDrag(40, 50, 1, 0)", "MouseUp(40, 50, 1, 0, 1)"}));
}

TEST_F(OverlayMouseTest, APressAnsweredFalseStopsUpAndDragUntilTheNextPress) {
  overlay->Moveable = true;
  // A press answered false: neither MouseDrag nor MouseUp follows, yet the Moveable window still
  // moves.
  overlay->answerMouseDown = false;
  desk.pressButton(130, 240);
  desk.movePointer(131, 241);
  desk.releaseButton(131, 241);
  // The window still follows the drag.
  EXPECT_EQ(overlay->events,
            (Strings{"MouseMove(30, 40, 0)", "MouseDown(30, 40, 1, 0, 1)", "WindowDragAction(101, 201)"}));

  // An answer of True lasts until the next press: two releases both raise MouseUp.
  overlay->events.clear();
  overlay->answerMouseDown = true;
  overlay->Event_MouseDown(131, 241, 1, 0, 1);
  overlay->Event_MouseUp(131, 241, 1, 0, 1);
  // One press answered true lets both of these releases through.
  overlay->Event_MouseUp(131, 241, 1, 0, 1);
  EXPECT_EQ(overlay->events,
            (Strings{"MouseDown(30, 40, 1, 0, 1)", "MouseUp(30, 40, 1, 0, 1)", "MouseUp(30, 40, 1, 0, 1)"}));

  // Moves raise MouseMove whatever the last answer was.
  overlay->answerMouseDown = false;
  overlay->Event_MouseDown(131, 241, 1, 0, 1);
  overlay->events.clear();
  overlay->Event_MouseUp(131, 241, 1, 0, 1);
  overlay->Event_MouseDragged(131, 241, 1, 0, 0, 0);
  overlay->Event_MouseMoved(132, 242, 0, 1, 1);
  // Only the move gets through. The window is still at (101, 201) from the earlier drag, so (132,
  // 242) arrives as (31, 41).
  EXPECT_EQ(overlay->events, Strings{"MouseMove(31, 41, 0)"});
}

TEST_F(OverlayMouseTest, AnOverlayWithoutHandlersStillFollowsADrag) {
  // A plain EasyOverlayWindow with none of the handlers overridden.
  auto bare = framework::New<EasyOverlayWindow>();
  bare->Init(500, 500, 40, 40, nullptr);
  bare->FillRect(0, 0, 40, 40);
  bare->DrawWindow();
  bare->Moveable = true;
  desk.pressButton(510, 510);
  desk.movePointer(530, 505);
  desk.releaseButton(530, 505);
  // The drag of (+20, -5) moves it from (500, 500) to (520, 495).
  EXPECT_EQ(bare->Left(), 520);
  EXPECT_EQ(bare->Top(), 495);
}

TEST_F(OverlayMouseTest, ClicksOnClearPixelsReachTheWindowBeneath) {
  overlay->Clear();
  // Only the top-left 10 x 10 is opaque. The press at (130, 240) falls on clear pixels and reaches
  // beneath, while the one at (105, 205) hits the drawn corner.
  overlay->FillRect(0, 0, 10, 10);  // only the top-left corner is drawn
  overlay->DrawWindow();
  desk.pressButton(130, 240);
  desk.releaseButton(130, 240);
  desk.pressButton(105, 205);
  desk.releaseButton(105, 205);
  ASSERT_EQ(desk.clicksBeneath().size(), 1u);
  EXPECT_EQ(desk.clicksBeneath()[0].x, 130);
  EXPECT_EQ(overlay->events,
            (Strings{"MouseMove(5, 5, 0)", "MouseDown(5, 5, 1, 0, 1)", "MouseUp(5, 5, 1, 0, 1)"}));

  // With IgnoreClicks even the drawn corner lets the click pass, so the clicks beneath become two.
  overlay->IgnoreClicks(true);
  desk.pressButton(105, 205);
  desk.releaseButton(105, 205);
  EXPECT_EQ(desk.clicksBeneath().size(), 2u);
}

TEST_F(OverlayMouseTest, ClosingFromItsOwnEventIsSafe) {
  struct Closer : Probe {
    bool MouseDown(int32_t, int32_t, int32_t, int32_t, int32_t) override {
      // Close runs inside the MouseDown handler, while the desktop is still delivering the press.
      Close();
      return true;
    }
  };
  auto closer = framework::New<Closer>();
  closer->Init(600, 600, 20, 20, nullptr);
  closer->FillRect(0, 0, 20, 20);
  closer->DrawWindow();
  desk.pressButton(605, 605);
  desk.releaseButton(605, 605);
  // The window stays gone after the release that follows the press.
  EXPECT_FALSE(closer->HasWindow());
  // Runs the queued events before the window is made again.
  testing_support::ProcessEvents();
  // A later Init makes a new window.
  closer->Init(600, 600, 20, 20, nullptr);
  EXPECT_TRUE(closer->HasWindow());
  // Three windows in all: the fixture's, the closer's first one, and the one this Init makes.
  EXPECT_EQ(desk.overlaysCreated(), 3);
}

}  // namespace
