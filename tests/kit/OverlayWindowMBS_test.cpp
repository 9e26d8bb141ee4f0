/*
 * Tests an overlay window on the virtual desktop: Create and Close over the window's life, and the
 * one drawing context kept through them. They also check how pointer activity over a drawn window
 * becomes the kit's Down, Up, Moved and Dragged events, with clicks passing beneath when ignored.
 * Listener records each event as a text line, and a test compares the whole list. An exception
 * thrown by a handler goes to the running application, and a window whose last outside reference
 * is dropped during its own event survives until that event ends.
 */
#include "platform/kit/OverlayWindowMBS.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kit/CGFunctions.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using kit::OverlayWindowMBS;
using Strings = std::vector<std::string>;

// Formats a call as name(a, b, ...) with %.9g, which is enough digits to print any float exactly
// and drops trailing zeros. For example, 121.5 prints as "121.5" and 2.0 prints as "2".
std::string Line(const char* name, std::initializer_list<double> args) {
  std::string out = std::string(name) + "(";
  bool first = true;
  for (double a : args) {
    char number[32];
    std::snprintf(number, sizeof number, "%.9g", a);
    out += (first ? "" : ", ") + std::string(number);
    first = false;
  }
  return out + ")";
}

class Listener : public OverlayWindowMBS {
 public:
  Strings events;
  bool throwOnDown = false;

  // After recording the press, it can throw, to test that an exception from a handler reaches the
  // application.
  bool Event_MouseDown(float x, float y, int32_t button, int32_t modifiers, int32_t clicks) override {
    events.push_back(Line("Down", {x, y, double(button), double(modifiers), double(clicks)}));
    if (throwOnDown) throw framework::NilObjectException();
    return true;
  }
  bool Event_MouseUp(float x, float y, int32_t button, int32_t modifiers, int32_t clicks) override {
    events.push_back(Line("Up", {x, y, double(button), double(modifiers), double(clicks)}));
    return true;
  }
  bool Event_MouseMoved(float x, float y, int32_t modifiers, float dx, float dy) override {
    events.push_back(Line("Moved", {x, y, double(modifiers), dx, dy}));
    return true;
  }
  bool Event_MouseDragged(float x, float y, int32_t button, float dx, float dy, int32_t modifiers) override {
    events.push_back(Line("Dragged", {x, y, double(button), dx, dy, double(modifiers)}));
    return true;
  }
};

class Catcher : public framework::Application {
 public:
  Strings caught;
  bool Event_UnhandledException(framework::RuntimeException& error) override {
    caught.push_back(error.ClassName());
    return true;
  }
};

class OverlayWindowTest : public ::testing::Test {
 protected:
  OverlayWindowTest() {
    testing_support::EnsureQtApp();
    runtime = std::make_unique<framework::Runtime>(desk);
  }
  // Resetting the runtime here ends it before any member is destroyed, matching the status item
  // tests.
  ~OverlayWindowTest() override { runtime.reset(); }

  // A window at (100, 100), 40 x 40, drawn all over so that it takes the pointer.
  framework::Ref<Listener> DrawnWindow() {
    // Order matters: the window exists before events are hooked up and drawn on. The Flush sends
    // the fully filled 40-by-40 picture to the desktop.
    auto window = framework::New<Listener>();
    EXPECT_EQ(window->Create(100, 100, 40, 40), OverlayWindowMBS::kNoError);
    window->InstallEventHandler();
    window->Show();
    window->Context()->FillRect(kit::CGMakeRectMBS(0, 0, 40, 40));
    window->Context()->Flush();
    return window;
  }

  desktop::VirtualDesktop desk{{800, 600}};
  std::unique_ptr<framework::Runtime> runtime;
};

TEST_F(OverlayWindowTest, CreateOnALiveWindowMovesAndResizesTheSameWindow) {
  auto window = framework::New<Listener>();
  ASSERT_EQ(window->Create(10, 20, 30, 40), OverlayWindowMBS::kNoError);
  auto context = window->Context();
  context->SetLineWidth(8);
  context->FillRect(kit::CGMakeRectMBS(0, 0, 30, 40));

  // A second Create on a live window reuses the desktop window: only one overlay is ever made, and
  // it moves to the new geometry.
  ASSERT_EQ(window->Create(-5, 50, 60, 70), OverlayWindowMBS::kNoError);
  EXPECT_EQ(desk.overlaysCreated(), 1);
  ASSERT_EQ(desk.openOverlays().size(), 1u);
  EXPECT_EQ(desk.openOverlays()[0]->geometry(), (desktop::ScreenRect{-5, 50, 60, 70}));
  EXPECT_EQ(window->Left(), -5);
  EXPECT_EQ(window->Context(), context);  // one context for the window's life
  // The context is kept, but its picture is resized to 60 by 70 and cleared to 0, and its line
  // width drops back from 8 to 1.
  EXPECT_EQ(context->Picture().size(), QSize(60, 70));
  EXPECT_EQ(context->Picture().pixel(5, 5), 0u);
  EXPECT_EQ(context->LineWidth(), 1);

  // Sizes below a pixel change nothing.
  for (auto [w, h] : {std::pair{0, 10}, {10, -1}}) {
    // A width or height below 1 returns kBadSize and leaves the window as it was.
    EXPECT_EQ(window->Create(1, 2, w, h), OverlayWindowMBS::kBadSize);
    EXPECT_EQ(desk.openOverlays()[0]->geometry(), (desktop::ScreenRect{-5, 50, 60, 70}));
  }
  // Width(0) is ignored in the same way, while valid sizes resize both the desktop window and the
  // context's picture.
  window->Width(0);
  EXPECT_EQ(window->Width(), 60);
  window->Width(20);
  window->Height(25);
  EXPECT_EQ(desk.openOverlays()[0]->geometry(), (desktop::ScreenRect{-5, 50, 20, 25}));
  EXPECT_EQ(context->Picture().size(), QSize(20, 25));
}

TEST_F(OverlayWindowTest, CloseEndsTheWindowAndTheNextCreateMakesANewOne) {
  auto window = framework::New<Listener>();
  window->Create(10, 20, 30, 40);
  window->Show();
  window->Close();
  EXPECT_FALSE(window->HasWindow());
  EXPECT_TRUE(desk.openOverlays().empty());
  // Close keeps the last position, and drawing plus Flush afterwards present nothing.
  EXPECT_EQ(window->Left(), 10);
  window->Context()->FillRect(kit::CGMakeRectMBS(0, 0, 5, 5));
  window->Context()->Flush();  // goes nowhere
  EXPECT_EQ(desk.presentCount(), 0);
  window->Close();  // twice is harmless

  // A Create after Close makes a new desktop window, so the count of created overlays rises to 2.
  window->Create(10, 20, 30, 40);
  EXPECT_EQ(desk.overlaysCreated(), 2);
  EXPECT_EQ(desk.openOverlays().size(), 1u);

  window = nullptr;  // letting the last reference go takes the window off the desktop too
  EXPECT_TRUE(desk.openOverlays().empty());
}

TEST_F(OverlayWindowTest, WithoutADesktopWindowTheContextStillTakesDrawing) {
  desk.refuseOverlays(true);
  auto window = framework::New<Listener>();
  // When the desktop refuses overlays, Create reports kNoSurface but still records the size and
  // makes a 30-by-40 context. The calls that follow do nothing on the desktop.
  EXPECT_EQ(window->Create(10, 20, 30, 40), OverlayWindowMBS::kNoSurface);
  EXPECT_FALSE(window->HasWindow());
  EXPECT_EQ(window->Width(), 30);
  window->InstallEventHandler();
  window->Show();
  window->IgnoreClicks(true);
  ASSERT_TRUE(window->Context());
  EXPECT_EQ(window->Context()->Picture().size(), QSize(30, 40));
  window->Context()->Flush();
  EXPECT_EQ(desk.presentCount(), 0);
}

TEST_F(OverlayWindowTest, PressDragReleaseAndMovesBecomeTheKitEvents) {
  auto window = DrawnWindow();
  desk.movePointer(110, 110);
  desk.movePointer(112, 115);
  desk.pressButton(112, 115, 1);
  desk.movePointer(120, 113);
  // Movement is counted in whole pixels: from pixel 120 to pixel 121 is 1. The next drag is
  // measured from 121, so 300 gives 179, and 300 minus 113 gives 187.
  desk.movePointer(121.5, 113);  // drags move by whole pixels: the pixel the pointer is in moved by 1
  desk.movePointer(300, 300);    // the press keeps the pointer's events, wherever it goes
  desk.releaseButton(300, 300, 1);
  desk.movePointer(130, 130);
  EXPECT_EQ(window->events, (Strings{"Moved(110, 110, 0, 0, 0)", "Moved(112, 115, 0, 2, 5)",
                                     "Down(112, 115, 1, 0, 1)", "Dragged(120, 113, 1, 8, -2, 0)",
                                     "Dragged(121.5, 113, 1, 1, 0, 0)", "Dragged(300, 300, 1, 179, 187, 0)",
                                     "Up(300, 300, 1, 0, 1)", "Moved(130, 130, 0, -170, -170)"}));
  // The press went to the window, so nothing reached the screen beneath.
  EXPECT_TRUE(desk.clicksBeneath().empty());
}

TEST_F(OverlayWindowTest, AHeldButtonPressedElsewhereIsAMoveNotADrag) {
  auto window = DrawnWindow();
  // The press lands outside the window. Moving over the window with the button held is then only a
  // Moved, and the release is not reported as Up.
  desk.pressButton(10, 10, 3);  // on the screen beneath
  desk.movePointer(110, 110);
  desk.releaseButton(110, 110, 3);
  EXPECT_EQ(window->events, (Strings{"Moved(110, 110, 0, 0, 0)"}));
  ASSERT_EQ(desk.clicksBeneath().size(), 1u);
}

TEST_F(OverlayWindowTest, IgnoredClicksPassToTheWindowBeneath) {
  auto window = DrawnWindow();
  window->IgnoreClicks(true);
  // With clicks ignored, the press and release give no window events and count as one click
  // beneath.
  desk.pressButton(110, 110);
  desk.releaseButton(110, 110);
  EXPECT_TRUE(window->events.empty());
  EXPECT_EQ(desk.clicksBeneath().size(), 1u);
  // Kept for a window made after a Close.
  window->Close();
  window->Create(100, 100, 40, 40);
  window->Show();
  window->Context()->FillRect(kit::CGMakeRectMBS(0, 0, 40, 40));
  window->Context()->Flush();
  desk.pressButton(111, 111);
  EXPECT_EQ(desk.clicksBeneath().size(), 2u);
}

TEST_F(OverlayWindowTest, AnExceptionInAnEventGoesToTheApplicationAndTheEventsGoOn) {
  auto app = framework::New<Catcher>();
  runtime->Start(app);
  auto window = DrawnWindow();
  window->throwOnDown = true;
  // The press throws, but the release after it is still delivered and recorded.
  desk.pressButton(110, 110);
  desk.releaseButton(110, 110);
  EXPECT_EQ(app->caught, Strings{"NilObjectException"});
  EXPECT_EQ(window->events.back(), "Up(110, 110, 1, 0, 1)");
}

TEST_F(OverlayWindowTest, AWindowLetGoByItsOwnEventLivesToTheEndOfTheEvent) {
  struct SelfDropping : Listener {
    framework::Ref<SelfDropping>* holder = nullptr;
    bool Event_MouseDown(float, float, int32_t, int32_t, int32_t) override {
      Close();
      *holder = nullptr;  // the last reference but the one the event keeps
      events.push_back("still here");
      return true;
    }
  };
  framework::Ref<SelfDropping> window = framework::New<SelfDropping>();
  window->holder = &window;
  window->Create(100, 100, 40, 40);
  window->InstallEventHandler();
  window->Show();
  window->Context()->FillRect(kit::CGMakeRectMBS(0, 0, 40, 40));
  window->Context()->Flush();
  // The weak pointer shows when the object is finally destroyed, after the outside reference has
  // gone.
  std::weak_ptr<SelfDropping> watch = window.shared();
  desk.pressButton(110, 110);
  EXPECT_EQ(window, nullptr);
  desk.releaseButton(110, 110);
  // Letting queued events run releases the reference the event kept, after which the object is
  // gone and no overlay is left.
  testing_support::ProcessEvents();
  EXPECT_TRUE(watch.expired());
  EXPECT_TRUE(desk.openOverlays().empty());
}

}  // namespace
