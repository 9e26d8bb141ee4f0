// The overlays of the real program on a desktop as users have it: a compositing manager (xcompmgr), and
// application windows beneath the magnifier that repaint themselves a little after being uncovered.
// Everything is read back from root screenshots and the saved JPEG.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/CompositingManager.h"
#include "tests/support/CoordinatePattern.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <poll.h>

using e2e::RunningProgram;
using testing_support::PatternAt;
using testing_support::PatternPicture;
using testing_support::PollUntil;

namespace {

constexpr QRgb kBlack = 0xFF000000;

// An application window as toolkits make them: whatever of it gets uncovered the server clears to its
// black background at once, and the client paints its colour back only some milliseconds later, once it
// has handled the Expose. A client of its own, on a thread of its own, as another program would be.
class SlowRepaintingWindow {
 public:
  using Clock = std::chrono::steady_clock;

  SlowRepaintingWindow(int x, int y, int width, int height, uint32_t rgb, std::chrono::milliseconds delay)
      : width_(width), height_(height), rgb_(rgb), delay_(delay) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) throw std::runtime_error("no X display for the application window");
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    const uint32_t values[] = {0x000000, 1, XCB_EVENT_MASK_EXPOSURE};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<int16_t>(x),
                      static_cast<int16_t>(y), static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    gc_ = xcb_generate_id(c_);
    xcb_create_gc(c_, gc_, window_, XCB_GC_FOREGROUND, &rgb_);
    xcb_map_window(c_, window_);
    xcb_flush(c_);
    thread_ = std::thread([this] { Run(); });
  }
  ~SlowRepaintingWindow() {
    stop_ = true;
    thread_.join();
    xcb_disconnect(c_);
  }
  SlowRepaintingWindow(const SlowRepaintingWindow&) = delete;
  SlowRepaintingWindow& operator=(const SlowRepaintingWindow&) = delete;

  // The steady clock's time at which the first repaint after `since` was done on the server, if any yet.
  std::optional<Clock::time_point> FirstRepaintAfter(Clock::time_point since) {
    std::lock_guard lock(mutex_);
    for (Clock::time_point t : repaints_)
      if (t > since) return t;
    return std::nullopt;
  }
  // Whether every Expose the server sent before `since` has been painted over.
  bool QuietAfter(Clock::time_point since) {
    std::lock_guard lock(mutex_);
    return quiet_ > since;
  }

 private:
  void RoundTrip() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

  void Run() {
    pollfd socket{xcb_get_file_descriptor(c_), POLLIN, 0};
    while (!stop_) {
      poll(&socket, 1, 10);
      const Clock::time_point asked = Clock::now();
      // After a round trip every event the server sent before its reply is in the queue.
      RoundTrip();
      bool exposed = false;
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        exposed |= (event->response_type & 0x7f) == XCB_EXPOSE;
        std::free(event);
      }
      if (!exposed) {
        std::lock_guard lock(mutex_);
        quiet_ = asked;
        continue;
      }
      std::this_thread::sleep_for(delay_);  // the toolkit's own time to get round to painting
      while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) std::free(event);
      const xcb_rectangle_t all{0, 0, static_cast<uint16_t>(width_), static_cast<uint16_t>(height_)};
      xcb_poly_fill_rectangle(c_, window_, gc_, 1, &all);
      RoundTrip();  // the fill is done once the reply is back
      std::lock_guard lock(mutex_);
      repaints_.push_back(Clock::now());
    }
  }

  int width_, height_;
  uint32_t rgb_;
  std::chrono::milliseconds delay_;
  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = XCB_NONE;
  xcb_gcontext_t gc_ = XCB_NONE;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<Clock::time_point> repaints_;
  Clock::time_point quiet_;
  std::thread thread_;
};

// The program's first start on a 1280 x 800 screen: magnifier size 300, its window's top-left corner at
// (240, 0), the disc's centre at (390, 150), showing the 150-pixel square from (315, 75) enlarged.
constexpr int kMagnifierLeft = 240, kMagnifierTop = 0, kZoom = 300;

class OverlaysOverClients : public ::testing::Test {
 protected:
  void StartProgram() {
    program.X().SetRootPicture(PatternPicture(program.X().Width(), program.X().Height()));
    program.KeepWindowsAway();
    program.Start();
    ASSERT_TRUE(PollUntil([&] {
      return program.X().GrabbedElsewhere({XK_Shift_L, XK_Control_L, XK_s});
    })) << program.Output();
  }
  void StartCompositor(testing_support::CompositingManager::Shadows shadows = {}) {
    compositor = std::make_unique<testing_support::CompositingManager>(program.X(), shadows);
    ASSERT_TRUE(compositor->Running()) << "xcompmgr did not start";
  }
  void ShiftCtrl(uint32_t key) { program.X().KeyChord({XK_Shift_L, XK_Control_L, key}); }

  // The ring for the pointer at (px, py): black on its circle, what lies beneath at the pointer (the
  // root's pattern unless `beneath` says otherwise).
  template <class Beneath = decltype(&PatternAt)>
  bool RingAroundPointer(int px, int py, Beneath beneath = &PatternAt) {
    const double cx = px + 0.5, cy = py + 3.5;
    auto& x = program.X();
    for (double angle : {0.0, M_PI / 2, M_PI, 3 * M_PI / 2}) {
      const int sx = static_cast<int>(std::lround(cx + 17.5 * std::cos(angle)));
      const int sy = static_cast<int>(std::lround(cy + 17.5 * std::sin(angle)));
      if (x.PixelAt(sx, sy) != kBlack) return false;
    }
    return x.PixelAt(px, py) == beneath(px, py);
  }

  // One screenshot that shows the whole magnifier with its window at (left, top): the black rim, the
  // root around the disc, and inside it what `beneath` gives for screen positions, enlarged two times
  // about the disc's centre. Answers the first window position that differs, or (-1, -1).
  template <class Beneath>
  QPoint MagnifierMismatch(int left, int top, Beneath beneath) {
    return e2e::MagnifierMismatch(program, left, top, kZoom, beneath);
  }
  bool MagnifierShows(int left, int top) { return MagnifierMismatch(left, top, PatternAt) == QPoint(-1, -1); }

  RunningProgram program{1280, 800};
  std::unique_ptr<testing_support::CompositingManager> compositor;
};

TEST_F(OverlaysOverClients, UnderACompositorTheRingFollowsThePointer) {
  StartCompositor();
  StartProgram();
  auto& x = program.X();
  x.MoveTo(500, 400);
  e2e::SwitchRingOn(program);
  x.MoveTo(520, 420);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(520, 420); })) << program.Output();
  x.MoveTo(700, 500);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(700, 500); }));
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(520 + 18, 424) == PatternAt(520 + 18, 424); }))
      << "the ring left its old place";
  ShiftCtrl(XK_p);
  EXPECT_TRUE(PollUntil([&] { return x.PixelAt(700 + 18, 504) == PatternAt(700 + 18, 504); }))
      << "the ring is gone";
}

// Each switch-on makes a new window whose picture grows from the rim alone to the whole disc: the screen
// must show the enlargement every time, and again where a drag leaves it.
TEST_F(OverlaysOverClients, UnderACompositorTheMagnifierShowsTheEnlargedScreen) {
  StartCompositor();
  StartProgram();
  auto& x = program.X();
  x.MoveTo(100, 700);
  for (int round = 0; round < 3; ++round) {
    ShiftCtrl(XK_Return);
    ASSERT_TRUE(
        PollUntil([&] { return MagnifierShows(kMagnifierLeft, kMagnifierTop); }, std::chrono::seconds(5)))
        << "round " << round << ", first mismatch at window ("
        << MagnifierMismatch(kMagnifierLeft, kMagnifierTop, PatternAt).x() << ", "
        << MagnifierMismatch(kMagnifierLeft, kMagnifierTop, PatternAt).y() << ")\n"
        << program.Output();
    ShiftCtrl(XK_Return);
    ASSERT_TRUE(PollUntil([&] { return x.PixelAt(300, 150) == PatternAt(300, 150); })) << "magnifier off";
  }

  ShiftCtrl(XK_Return);
  ASSERT_TRUE(PollUntil([&] { return MagnifierShows(kMagnifierLeft, kMagnifierTop); }));
  x.MoveTo(390, 150);
  x.Button(1, true);
  for (int step = 1; step <= 10; ++step) x.MoveTo(390 + 5 * step, 150 + 3 * step);
  x.Button(1, false);
  EXPECT_TRUE(PollUntil([&] { return MagnifierShows(kMagnifierLeft + 50, kMagnifierTop + 30); }))
      << "first mismatch at window ("
      << MagnifierMismatch(kMagnifierLeft + 50, kMagnifierTop + 30, PatternAt).x() << ", "
      << MagnifierMismatch(kMagnifierLeft + 50, kMagnifierTop + 30, PatternAt).y() << ")";
}

// The ring stays above every window, also one that came up over it after it was shown: at the next
// movement it is on top again, with or without a compositor.
class RingOverAnApplication : public OverlaysOverClients, public ::testing::WithParamInterface<bool> {};

TEST_P(RingOverAnApplication, AWindowRaisedOverTheRingGoesBeneathItAtTheNextMovement) {
  if (GetParam()) StartCompositor();
  StartProgram();
  auto& x = program.X();
  x.MoveTo(500, 400);
  e2e::SwitchRingOn(program);
  x.MoveTo(520, 420);
  ASSERT_TRUE(PollUntil([&] { return RingAroundPointer(520, 420); })) << program.Output();
  // A window made after the ring's lies above it, over the whole of it.
  constexpr QRgb kBlue = 0xFF3060C0;
  SlowRepaintingWindow application(400, 300, 300, 250, kBlue & 0xFFFFFF, std::chrono::milliseconds(0));
  ASSERT_TRUE(PollUntil([&] { return x.PixelAt(520 + 18, 424) == kBlue; })) << "the window covers the ring";
  const auto beneath = [&](int sx, int sy) {
    return sx >= 400 && sx < 700 && sy >= 300 && sy < 550 ? kBlue : PatternAt(sx, sy);
  };
  x.MoveTo(540, 430);
  EXPECT_TRUE(PollUntil([&] { return RingAroundPointer(540, 430, beneath); })) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACompositor, RingOverAnApplication, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Composited" : "Plain";
                         });

// A click on the magnifier takes its picture away and captures what is beneath a tenth of a second later:
// an application window that it uncovered has repainted by then, on the screen and in the saved file.
class MagnifierOverAnApplication : public OverlaysOverClients, public ::testing::WithParamInterface<bool> {};

TEST_P(MagnifierOverAnApplication, AClickCapturesTheWindowAsItRepainted) {
  if (GetParam()) StartCompositor();
  StartProgram();
  auto& x = program.X();
  constexpr QRgb kGreen = 0xFF20C040;
  // It covers the whole captured square, (315, 75) to (465, 225).
  SlowRepaintingWindow application(300, 60, 180, 180, kGreen & 0xFFFFFF, std::chrono::milliseconds(25));
  ASSERT_TRUE(PollUntil([&] { return x.PixelAt(390, 150) == kGreen; }));
  const auto beneath = [&](int sx, int sy) {
    return sx >= 300 && sx < 480 && sy >= 60 && sy < 240 ? kGreen : PatternAt(sx, sy);
  };
  const auto shown = [&] {
    return MagnifierMismatch(kMagnifierLeft, kMagnifierTop, beneath) == QPoint(-1, -1);
  };

  x.MoveTo(100, 700);
  ShiftCtrl(XK_Return);
  ASSERT_TRUE(PollUntil(shown)) << program.Output();
  x.MoveTo(390, 150);
  // The program cannot handle the click before it is sent, and it captures a tenth of a second after it
  // handles it: a repaint the server has done within that tenth must be in the capture (the compositor
  // is given 30 ms of it to put the repaint on the screen). On a loaded machine the application itself
  // can be slower than that; such a click tells nothing, and the test clicks again once everything that
  // click uncovered has been painted over.
  constexpr auto kInTime = std::chrono::milliseconds(70);
  QImage saved;
  for (int click = 1; click <= 5 && saved.isNull(); ++click) {
    const auto earlier = e2e::JpegsOnDesktop(program);
    const auto clicked = SlowRepaintingWindow::Clock::now();
    x.Click();
    // The save is handled after the click's capture: the file holds what the click captured.
    ShiftCtrl(XK_s);
    std::filesystem::path file;
    ASSERT_TRUE(PollUntil([&] {
      for (const auto& jpeg : e2e::JpegsOnDesktop(program))
        if (std::ranges::find(earlier, jpeg) == earlier.end()) file = jpeg;
      return !file.empty();
    })) << program.Output();
    const auto captured = SlowRepaintingWindow::Clock::now();
    ASSERT_TRUE(PollUntil([&] { return application.QuietAfter(captured); }));
    const auto repainted = application.FirstRepaintAfter(clicked);
    if (repainted && *repainted - clicked > kInTime) continue;
    ASSERT_TRUE(PollUntil([&] { return saved.load(QString::fromStdString(file.string())); }));
  }
  ASSERT_FALSE(saved.isNull()) << "the application never repainted within " << kInTime.count()
                               << " ms of a click";
  ASSERT_EQ(saved.size(), QSize(kZoom, kZoom)) << program.Output();
  for (auto [wx, wy] : {std::pair{150, 150}, {80, 80}, {220, 80}, {80, 220}, {220, 220}}) {
    const QColor got(saved.pixel(wx, wy));
    EXPECT_NEAR(got.red(), qRed(kGreen), 12) << wx << "," << wy;
    EXPECT_NEAR(got.green(), qGreen(kGreen), 12) << wx << "," << wy;
    EXPECT_NEAR(got.blue(), qBlue(kGreen), 12) << wx << "," << wy;
  }
  EXPECT_TRUE(PollUntil(shown)) << "first mismatch at window ("
                                << MagnifierMismatch(kMagnifierLeft, kMagnifierTop, beneath).x() << ", "
                                << MagnifierMismatch(kMagnifierLeft, kMagnifierTop, beneath).y() << ")";
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutACompositor, MagnifierOverAnApplication, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return param.param ? "Composited" : "Plain";
                         });

// A compositor that starts or ends while an overlay is up (the session switches compositing on or off, the
// compositor crashes or is restarted), over an application's window: the overlay's clear parts show the
// window all along. Under the compositor no shadow darkens them (xcompmgr -c puts one under every window
// it does not blend), and once it is gone no dark rectangle hides them.
enum class Overlay { Ring, Magnifier };

class OverlayWhileACompositorComesAndGoes : public OverlaysOverClients,
                                            public ::testing::WithParamInterface<Overlay> {
 protected:
  static constexpr QRgb kGreen = 0xFF20C040;
  static constexpr int kPointerX = 640, kPointerY = 400;
  // An application window from here to the screen's right edge, over all of the ring and most of the
  // magnifier's window, but not over the square the magnifier enlarges (from (315, 75), 150 pixels).
  static constexpr int kApplicationLeft = 480;
  // How far left of a window xcompmgr -c darkens the screen with its shadow: 15 pixels off, 12 of blur.
  static constexpr int kShadowReach = 40;
  static QRgb Beneath(int sx, int sy) { return sx >= kApplicationLeft ? kGreen : PatternAt(sx, sy); }

  // The whole overlay window as the screen shows it: answers the first wrong pixel, or (-1, -1).
  QPoint Mismatch() {
    auto& x = program.X();
    if (GetParam() == Overlay::Ring) {
      // Black on the circle (radius 17.5 about the tip less (-0.5, -3.5)), the window beneath well off it:
      // without a compositor the edge pixels that are drawn at all show opaque.
      const int left = kPointerX - 30, top = kPointerY - 28;
      const QImage shot = x.Screenshot(left, top, 100, 100);
      for (int wy = 0; wy < 100; ++wy)
        for (int wx = 0; wx < 100; ++wx) {
          const double d = std::hypot(left + wx - (kPointerX + 0.5), top + wy - (kPointerY + 3.5));
          if ((d >= 16.5 && d <= 18.5 && shot.pixel(wx, wy) != kBlack) ||
              ((d < 12 || d > 23) && shot.pixel(wx, wy) != kGreen))
            return {wx, wy};
        }
      return {-1, -1};
    }
    // The lens shows the root's pattern enlarged, which tells it from the rim alone over the pattern.
    const QPoint lens = MagnifierMismatch(kMagnifierLeft, kMagnifierTop, Beneath);
    if (lens != QPoint(-1, -1)) return lens;
    // The rest of the magnifier's 800-pixel window is clear, but for where the compositor puts the
    // application window's own shadow.
    const QImage shot = x.Screenshot(kMagnifierLeft, kMagnifierTop, 800, 800);
    for (int wy = 0; wy < 800; wy += 5)
      for (int wx = 0; wx < 800; wx += 5) {
        const int sx = kMagnifierLeft + wx, sy = kMagnifierTop + wy;
        if (std::hypot(wx + 0.5 - kZoom / 2.0, wy + 0.5 - kZoom / 2.0) <= kZoom / 2.0 + 2) continue;
        if (sx >= kApplicationLeft - kShadowReach && sx < kApplicationLeft) continue;
        if (shot.pixel(wx, wy) != Beneath(sx, sy)) return {wx, wy};
      }
    return {-1, -1};
  }
  bool Shown() {
    return PollUntil([&] { return Mismatch() == QPoint(-1, -1); });
  }
};

TEST_P(OverlayWhileACompositorComesAndGoes, ItsClearPartsShowTheWindowBeneath) {
  StartProgram();
  auto& x = program.X();
  x.CreateWindow(kApplicationLeft, 0, x.Width() - kApplicationLeft, x.Height(), kGreen & 0xFFFFFF);
  x.MoveTo(kPointerX, kPointerY);
  if (GetParam() == Overlay::Ring)
    e2e::SwitchRingOn(program);
  else
    ShiftCtrl(XK_Return);
  ASSERT_TRUE(Shown()) << "without a compositor: first mismatch at (" << Mismatch().x() << ", "
                       << Mismatch().y() << ")\n"
                       << program.Output();

  StartCompositor(testing_support::CompositingManager::Shadows::UnderOpaqueWindows);
  EXPECT_TRUE(Shown()) << "under the compositor: first mismatch at (" << Mismatch().x() << ", "
                       << Mismatch().y() << ")";

  compositor.reset();
  ASSERT_TRUE(PollUntil([&] { return !x.SelectionOwned("_NET_WM_CM_S0"); }));
  EXPECT_TRUE(Shown()) << "after the compositor: first mismatch at (" << Mismatch().x() << ", "
                       << Mismatch().y() << ")";
  EXPECT_TRUE(program.Running()) << program.Output();
}

INSTANTIATE_TEST_SUITE_P(RingAndMagnifier, OverlayWhileACompositorComesAndGoes,
                         ::testing::Values(Overlay::Ring, Overlay::Magnifier),
                         [](const ::testing::TestParamInfo<Overlay>& param) {
                           return param.param == Overlay::Ring ? "Ring" : "Magnifier";
                         });

}  // namespace
