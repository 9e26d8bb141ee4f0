/*
 * Tests Window through a sample subclass that sets its properties in Layout and adds two push
 * buttons in CreateControls. It places itself in Event_Open and records its place and size in
 * Event_Close. The SingleInstance accessor opens a window on demand and hands out the same one
 * until it closes. Each test gets a fresh virtual desktop and runtime, and first resets the shared
 * counters and the sample's static switches, which outlive every test. The cases cover closing by
 * the program, by the window manager and by Quit, as well as menu bar geometry, size limits,
 * flags, keys, deferred destruction and extreme values.
 */
#include "platform/framework/Window.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PushButton.h"
#include "platform/framework/QuitMenuItem.h"
#include "platform/framework/Runtime.h"
#include "tests/support/QtTestApp.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using namespace framework;

namespace {

// These are written by wSample's handlers, and the fixture resets them for each test.
int opens = 0;
std::vector<std::string> closes;

// A window the way the program writes them: properties in Layout, controls in CreateControls.
class wSample : public Window {
 public:
  // Both are read later, at layout and on a close request, so a test sets them before calling
  // sample().
  static inline bool withMenu = false;
  static inline bool keepOnRequest = false;

  void Layout() override {
    if (withMenu) {
      auto bar = New<framework::MenuBar>();
      auto file = New<MenuItem>();
      file->Name = "FileMenu";
      file->Text = "&File";
      bar->Append(file);
      auto quit = New<QuitMenuItem>();
      quit->Name = "FileQuit";
      quit->Text = "&Quit";
      // Written as Cmd+Q, it shows up as Ctrl+Q on the native action in the Quit test.
      quit->KeyboardShortcut = "Cmd+Q";
      file->Append(quit);
      MenuBar(bar);
    }
    Title("Sample");
    Width(300);
    Height(150);
    // The minimums equal the starting size, so the size-limit test can see smaller sizes refused.
    MinWidth(300);
    MinHeight(150);
    Frame(0);
    // With Frame 0 the window is a plain Qt::Window, and it has no close button; the flags test
    // checks both.
    CloseButton(false);
  }
  void CreateControls() override {
    btnOK = AddControl<PushButton>(200, 110, 80, 20);
    btnOK->Caption("OK");
    btnOK->Default(true);
    btnOK->Action = [this] { ++okPushes; };
    btnStop = AddControl<PushButton>(110, 110, 80, 20);
    btnStop->Caption("Stop");
    btnStop->Cancel(true);
    btnStop->Action = [this] { ++stopPushes; };
  }
  void Event_Open() override {
    ++opens;
    Left(40);
    Top(70);
  }
  void Event_Close() override {
    closes.push_back(std::to_string(Left()) + "," + std::to_string(Top()) + " " + std::to_string(Width()) +
                     "x" + std::to_string(Height()));
  }
  // This keeps the window only against a request from the window manager, while Close() goes ahead
  // regardless.
  bool Event_CancelClose() override { return keepOnRequest; }

  Ref<PushButton> btnOK;
  Ref<PushButton> btnStop;
  int okPushes = 0;
  int stopPushes = 0;
};

// sample() returns the open wSample, or opens a new one when none is open or the last one has
// closed.
const SingleInstance<wSample> sample;

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    testing_support::EnsureQtApp();
    opens = 0;
    closes.clear();
    wSample::withMenu = false;
    wSample::keepOnRequest = false;
  }
  // This body runs before the members are destroyed, so pending events are handled while the
  // runtime and desktop still exist.
  ~WindowTest() override { testing_support::ProcessEvents(); }

  desktop::VirtualDesktop desk;
  // Declared after desk, it is built after the desktop it uses and destroyed before it.
  Runtime runtime{desk};
};

// Sends the close request a window manager would, which Event_CancelClose can refuse.
void AskToClose(const Ref<Window>& window) {
  QCloseEvent event;
  QCoreApplication::sendEvent(window->NativeWindow(), &event);
}

void Press(const Ref<Window>& window, int key) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(window->NativeWindow(), &event);
}

}  // namespace

TEST_F(WindowTest, AccessorGivesOneInstanceUntilItCloses) {
  Ref<wSample> first = sample();
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(first->IsOpen());
  EXPECT_TRUE(first->NativeWindow()->isVisible()) << "visible from its creation";
  // The open window is handed back rather than a new one, and Event_Open is not raised again.
  EXPECT_EQ(sample().get(), first.get());
  EXPECT_EQ(opens, 1);
  first->Close();
  EXPECT_FALSE(first->IsOpen());
  EXPECT_FALSE(first->NativeWindow()->isVisible());
  Ref<wSample> second = sample();
  EXPECT_NE(second.get(), first.get());
  EXPECT_EQ(opens, 2);
}

TEST_F(WindowTest, CloseIsRaisedOnceWhateverClosesTheWindow) {
  // The program's own close.
  sample()->Close();
  // The first Close ended that window, so this call opens a second window and closes it, making
  // two close events.
  sample()->Close();  // a closed window is not closed again: a new one opens first
  EXPECT_EQ(closes.size(), 2u);
  // The window manager's close.
  Ref<wSample> asked = sample();
  AskToClose(asked);
  EXPECT_FALSE(asked->IsOpen());
  EXPECT_EQ(closes.size(), 3u);
  // Already closed by the request, so this adds no close event.
  asked->Close();
  EXPECT_EQ(closes.size(), 3u);
  // Quitting.
  Ref<wSample> open = sample();
  // Quit closes every open window, which raises Event_Close on this one.
  Quit(0);
  EXPECT_FALSE(open->IsOpen());
  EXPECT_EQ(closes.size(), 4u);
  EXPECT_TRUE(OpenWindows().empty());
  // Every close reports the place from Event_Open and the size from Layout, whichever way the
  // close came.
  for (const auto& close : closes) EXPECT_EQ(close, "40,70 300x150");
}

TEST_F(WindowTest, CancelCloseKeepsTheWindowAgainstTheWindowManagerOnly) {
  wSample::keepOnRequest = true;
  Ref<wSample> window = sample();
  // Event_CancelClose returns true here, so the request is refused and no close is recorded.
  AskToClose(window);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_TRUE(closes.empty());
  window->Close();
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(closes.size(), 1u);
}

TEST_F(WindowTest, ContentPlaceAndSizeLeaveTheMenuBarOut) {
  for (bool menu : {false, true}) {
    wSample::withMenu = menu;
    Ref<wSample> window = sample();
    const QRect client = window->NativeWindow()->geometry();
    const int bar = window->Content()->y();
    // Content's y is the menu bar's height: zero without a bar, positive with one.
    EXPECT_EQ(bar > 0, menu);
    EXPECT_EQ(window->Left(), 40);
    EXPECT_EQ(window->Top(), 70);
    EXPECT_EQ(window->Width(), 300);
    EXPECT_EQ(window->Height(), 150);
    // Left, Top, Width and Height describe the content, while the native geometry includes the
    // bar: with a bar of 25 it is QRect(40, 45, 300, 175).
    EXPECT_EQ(client, QRect(40, 70 - bar, 300, 150 + bar));
    EXPECT_EQ(window->Content()->size(), QSize(300, 150));
    // Put back where it was read, many times: no drift.
    for (int i = 0; i < 5; ++i) {
      window->Left(window->Left());
      window->Top(window->Top());
      // Each value set as it was read must map back through the bar offset exactly, or the window
      // would creep by the bar's height every round.
      window->Height(window->Height());
    }
    EXPECT_EQ(window->NativeWindow()->geometry(), client);
    window->Close();
  }
}

TEST_F(WindowTest, SizeLimitsHoldForTheContent) {
  wSample::withMenu = true;
  Ref<wSample> window = sample();
  window->Width(100);
  window->Height(100);
  // 100 is below both minimums, so the size stays at 300 by 150.
  EXPECT_EQ(window->Width(), 300) << "no smaller than the minimum";
  EXPECT_EQ(window->Height(), 150);
  window->Width(900);
  window->Height(500);
  EXPECT_EQ(window->Width(), 900);
  EXPECT_EQ(window->Height(), 500);
  window->MaxWidth(400);
  // Lowering the maximum below the current width shrinks the window to it.
  EXPECT_EQ(window->Width(), 400);
  window->Resizeable(false);
  // A fixed-size window pins its native minimum and maximum to one size.
  EXPECT_EQ(window->NativeWindow()->minimumSize(), window->NativeWindow()->maximumSize());
  window->Width(350);
  EXPECT_EQ(window->Width(), 350) << "a fixed-size window still takes the size the program sets";
  EXPECT_EQ(window->NativeWindow()->minimumSize(), window->NativeWindow()->maximumSize());
}

TEST_F(WindowTest, FrameAndButtonsBecomeWindowFlags) {
  Ref<wSample> window = sample();
  Qt::WindowFlags flags = window->NativeWindow()->windowFlags();
  // Frame 0 gives a plain window, and Frame 8 below turns it into a dialog.
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
  EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(window->NativeWindow()->isVisible());
  window->Frame(8);
  window->CloseButton(true);
  window->MinimizeButton(false);
  window->MaximizeButton(false);
  flags = window->NativeWindow()->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->NativeWindow()->isVisible()) << "still shown after its flags changed";
}

TEST_F(WindowTest, ReturnPushesTheDefaultButtonAndEscapeTheCancelButton) {
  Ref<wSample> window = sample();
  Press(window, Qt::Key_Return);
  // Enter on the keypad counts as Return does, so OK is pushed twice.
  Press(window, Qt::Key_Enter);
  Press(window, Qt::Key_Escape);
  EXPECT_EQ(window->okPushes, 2);
  EXPECT_EQ(window->stopPushes, 1);
  window->btnOK->Enabled(false);
  Press(window, Qt::Key_Return);
  EXPECT_EQ(window->okPushes, 2) << "a disabled default button is not pushed";
  EXPECT_EQ(window->btnOK->Left(), 200);
  EXPECT_EQ(window->btnOK->Top(), 110);
  EXPECT_EQ(window->btnOK->Width(), 80);
  EXPECT_EQ(window->btnOK->Height(), 20);
  // Controls are placed in content coordinates and parented to the content widget, below any menu
  // bar.
  EXPECT_EQ(window->btnOK->NativeWidget()->parentWidget(), window->Content());
}

TEST_F(WindowTest, WindowClosedFromItsOwnButtonLivesUntilTheEventLoopComesBack) {
  Ref<wSample> window = sample();
  std::weak_ptr<Window> weak = window.shared();
  // A raw pointer, so the handler stored on the window's own button does not keep the window
  // alive.
  window->btnOK->Action = [raw = window.get()] {
    raw->Close();
    // Still usable here, though nothing but this handler's caller refers to it.
    EXPECT_EQ(raw->Width(), 300);
  };
  // Dropping the test's reference leaves the window to the framework alone.
  window = nullptr;
  sample()->btnOK->Push();
  // Closed but not yet freed while its handler is still running; the release waits for the event
  // loop.
  EXPECT_FALSE(weak.expired());
  testing_support::ProcessEvents();
  // Once pending events have run, the last reference is gone and the window has been destroyed.
  EXPECT_TRUE(weak.expired());
}

TEST_F(WindowTest, QuitItemClosesTheWindowsAndEndsTheProgramWithZero) {
  wSample::withMenu = true;
  Ref<wSample> window = sample();
  auto* bar = window->NativeWindow()->findChild<QMenuBar*>();
  ASSERT_NE(bar, nullptr);
  QAction* quit = window->NativeWindow()->findChild<QAction*>("FileQuit");
  ASSERT_NE(quit, nullptr);
  // Cmd in the item's shortcut becomes Qt's Ctrl, which Qt maps to the Command key on macOS.
  EXPECT_EQ(quit->shortcut().toString(), "Ctrl+Q");
  quit->trigger();
  // The item asks the runtime to quit with code 0 instead of ending the process, and the window is
  // closed at once.
  EXPECT_TRUE(runtime.QuitRequested());
  EXPECT_EQ(runtime.ExitCode(), 0);
  EXPECT_FALSE(window->IsOpen());
  EXPECT_EQ(closes.size(), 1u);
}

// A place or size from a settings file may be anything a 32-bit integer holds; with a menu bar above the
// content, the sums with its height must not overflow, and the window stays within what a window can be.
TEST_F(WindowTest, PlacesAndSizesAtThe32BitLimitsStayWithinWhatAWindowCanBe) {
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  const struct {
    int left, top, width, height;
  } cases[] = {
      {kMax, kMax, kMax, kMax},
      {kMin, kMin, kMin, kMin},
      {kMin, kMax, kMax, kMin},
      {kMax, kMin, 0, kMax},
  };
  wSample::withMenu = true;
  Ref<wSample> window = sample();
  const int bar = window->Content()->y();
  // The bar must be taller than zero, or the sums with its height would not be tested.
  ASSERT_GT(bar, 0);
  for (const auto& c : cases) {
    // The limits are first set to the extreme value and then back to 150..32000, so extreme limits
    // must be taken and then undone.
    window->MaxHeight(c.height);
    window->MinHeight(c.height);
    window->MinHeight(150);
    window->MaxHeight(32000);
    window->Height(c.height);
    window->Width(c.width);
    window->Left(c.left);
    window->Top(c.top);
    EXPECT_GE(window->Width(), 300);
    EXPECT_LE(window->Width(), 32000);
    EXPECT_GE(window->Height(), 150);
    EXPECT_LE(window->Height(), 32000);
    // Left keeps its sign and stays within QWIDGETSIZE_MAX.
    EXPECT_LE(std::abs(window->Left()), QWIDGETSIZE_MAX) << c.left;
    EXPECT_EQ(window->Left() > 0, c.left > 0) << c.left;
    // Top may go a bar's height further, the room between the native window's top and the content.
    EXPECT_LE(std::abs(window->Top()), QWIDGETSIZE_MAX + bar) << c.top;
    EXPECT_EQ(window->Top() > 0, c.top > 0) << c.top;
  }
}
