#include "platform/desktop/x11/X11Overlay.h"
#include "platform/pixels/OverlayPixels.h"
#include "tests/support/CompositingManager.h"
#include "tests/x11/X11DesktopFixture.h"

#include <QPainter>

#include <xcb/xcb.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace x11_testing {
namespace {

using desktop::OverlayMouseEvent;
using desktop::ScreenRect;

constexpr uint32_t kRootColour = 0x3366cc;

// The ring as the program draws it: line width 5 about window (28.5, 29.5), clear inside and outside.
QImage Ring(int size = 100) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 5));
  painter.drawEllipse(QRectF(13.5, 14.5, 30, 30));
  return image;
}
constexpr int kOnRingX = 28, kOnRingY = 14;  // a pixel of the stroke
constexpr int kInsideX = 28, kInsideY = 29;  // the clear centre

// What the screen must show at the overlay without a compositor: drawn pixels opaque in their own
// colour, the root's colour elsewhere. Answers the first differing position, or (-1, -1).
QPoint FirstMismatch(const QImage& screen, const QImage& picture, uint32_t beneath) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const uint32_t drawn = picture.pixel(x, y);
      uint32_t expected = 0xff000000u | beneath;
      if (qAlpha(drawn) != 0) pixels::OpaqueRow(&drawn, &expected, 1);
      if (screen.pixel(x, y) != expected) return {x, y};
    }
  return {-1, -1};
}

// The same where the picture is wholly clear or wholly drawn, which reads alike with a compositor and
// without one: drawn pixels opaque in their own colour, clear ones showing what lies beneath.
QPoint FirstClearOrOpaqueMismatch(const QImage& screen, const QImage& picture, uint32_t beneath) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) {
      const QRgb drawn = picture.pixel(x, y);
      if (qAlpha(drawn) != 0 && qAlpha(drawn) != 255) continue;
      const QRgb expected = qAlpha(drawn) == 0 ? 0xff000000u | beneath : drawn;
      if (screen.pixel(x, y) != expected) return {x, y};
    }
  return {-1, -1};
}

struct RecordingHandler : desktop::OverlayInputHandler {
  void overlayMouse(const OverlayMouseEvent& event) override {
    events.push_back(event);
    if (onEvent) onEvent(event);
  }
  bool has(OverlayMouseEvent::Kind kind) const {
    for (const OverlayMouseEvent& e : events)
      if (e.kind == kind) return true;
    return false;
  }
  std::vector<OverlayMouseEvent> events;
  std::function<void(const OverlayMouseEvent&)> onEvent;
};

class X11OverlayTest : public X11DesktopTest {
 protected:
  std::unique_ptr<desktop::OverlaySurface> ShowRing(const ScreenRect& rect) {
    auto overlay = desk->createOverlay(rect);
    overlay->setInputHandler(&handler);
    overlay->show();
    overlay->present(Ring(rect.width));
    EXPECT_TRUE(RingShownAt(rect.left, rect.top));
    return overlay;
  }
  bool RingShownAt(int left, int top) {
    return PollUntil([&] {
      return FirstMismatch(user.Screenshot(left, top, 100, 100), Ring(), kRootColour) == QPoint(-1, -1);
    });
  }
  // The overlay's requests travel on another connection than the user's clicks: a changed input shape
  // has to be seen in place before clicking.
  int InputRectangles(const desktop::OverlaySurface& overlay) {
    return user.InputShapeRectangles(dynamic_cast<const desktop::X11Overlay&>(overlay).window()).value_or(-1);
  }
  void Click(int x, int y, int button = 1) {
    user.MoveTo(x, y);
    user.Button(button, true);
    user.Button(button, false);
  }

  RecordingHandler handler;
};

TEST_F(X11OverlayTest, ShowsExactlyTheDrawnPixelsWithTheRootAroundThem) {
  user.PaintRoot(kRootColour);
  auto overlay = desk->createOverlay({200, 150, 100, 100});
  overlay->show();
  // Shown but not yet presented: nothing of it is on the screen.
  user.Sync();
  QImage nothing(100, 100, QImage::Format_ARGB32_Premultiplied);
  nothing.fill(Qt::transparent);
  EXPECT_EQ(FirstMismatch(user.Screenshot(200, 150, 100, 100), nothing, kRootColour), QPoint(-1, -1));
  overlay->present(Ring());
  ASSERT_TRUE(RingShownAt(200, 150))
      << "first mismatch at " << FirstMismatch(user.Screenshot(200, 150, 100, 100), Ring(), kRootColour).x();
  EXPECT_EQ(user.Screenshot(200 + kOnRingX, 150 + kOnRingY, 1, 1).pixel(0, 0), 0xff000000u);
  EXPECT_EQ(user.Screenshot(200 + kInsideX, 150 + kInsideY, 1, 1).pixel(0, 0), 0xff000000u | kRootColour);

  // A new picture replaces the old one, its shape included: a filled square where the ring was clear.
  QImage square(100, 100, QImage::Format_ARGB32_Premultiplied);
  square.fill(Qt::transparent);
  QPainter(&square).fillRect(20, 20, 20, 20, QColor(200, 0, 0));
  overlay->present(square);
  EXPECT_TRUE(PollUntil([&] {
    return FirstMismatch(user.Screenshot(200, 150, 100, 100), square, kRootColour) == QPoint(-1, -1);
  }));

  // The same picture again, changed where it stands: the change shows.
  QPainter(&square).fillRect(60, 60, 10, 10, QColor(0, 200, 0));
  overlay->present(square);
  EXPECT_TRUE(PollUntil([&] {
    return FirstMismatch(user.Screenshot(200, 150, 100, 100), square, kRootColour) == QPoint(-1, -1);
  }));
}

TEST_F(X11OverlayTest, ClicksOnClearPixelsReachTheWindowBeneath) {
  user.PaintRoot(kRootColour);
  const xcb_window_t beneath = user.CreateWindow(0, 0, 400, 400, kRootColour);
  auto overlay = ShowRing({200, 150, 100, 100});

  Click(200 + kInsideX, 150 + kInsideY);
  ASSERT_TRUE(PollUntil([&] { return !user.ButtonPresses().empty(); }));
  EXPECT_EQ(user.ButtonPresses()[0].window, beneath);
  EXPECT_EQ(user.ButtonPresses()[0].x, 200 + kInsideX);

  Click(200 + kOnRingX, 150 + kOnRingY);
  ASSERT_TRUE(PollUntil([&] { return handler.has(OverlayMouseEvent::Kind::Release); }));
  EXPECT_TRUE(handler.has(OverlayMouseEvent::Kind::Press));
  EXPECT_EQ(user.ButtonPresses().size(), 1u);

  // Ignoring clicks lets even a click on the ring through.
  overlay->setIgnoreClicks(true);
  ASSERT_TRUE(PollUntil([&] { return InputRectangles(*overlay) == 0; }));
  handler.events.clear();
  Click(200 + kOnRingX, 150 + kOnRingY, 3);
  ASSERT_TRUE(PollUntil([&] { return user.ButtonPresses().size() == 2; }));
  EXPECT_EQ(user.ButtonPresses()[1].window, beneath);
  EXPECT_EQ(user.ButtonPresses()[1].button, 3);
  EXPECT_FALSE(handler.has(OverlayMouseEvent::Kind::Press));

  overlay->setIgnoreClicks(false);
  ASSERT_TRUE(PollUntil([&] { return InputRectangles(*overlay) > 0; }));
  Click(200 + kOnRingX, 150 + kOnRingY);
  EXPECT_TRUE(PollUntil([&] { return handler.has(OverlayMouseEvent::Kind::Press); }));
}

// The program moves the overlay with the pointer while the button is down; the press's implicit grab
// keeps the motion coming to it even when the pointer gets ahead of the window.
TEST_F(X11OverlayTest, DragDeliversPressMovesAndReleaseWhileTheWindowFollows) {
  user.PaintRoot(kRootColour);
  auto overlay = ShowRing({200, 150, 100, 100});
  double lastX = 0, lastY = 0;
  handler.onEvent = [&](const OverlayMouseEvent& event) {
    if (event.kind == OverlayMouseEvent::Kind::Move && event.buttonHeld) {
      const ScreenRect at = overlay->geometry();
      overlay->setGeometry({at.left + static_cast<int>(event.x - lastX),
                            at.top + static_cast<int>(event.y - lastY), at.width, at.height});
    }
    lastX = event.x;
    lastY = event.y;
  };

  user.MoveTo(200 + kOnRingX, 150 + kOnRingY);
  user.Button(1, true);
  for (int step = 1; step <= 10; ++step) user.MoveTo(200 + kOnRingX + 15 * step, 150 + kOnRingY + 8 * step);
  user.Button(1, false);
  ASSERT_TRUE(PollUntil([&] { return handler.has(OverlayMouseEvent::Kind::Release); }));

  // Moving onto the ring before the press was a plain move; the drag starts at the press.
  std::vector<OverlayMouseEvent> events = handler.events;
  while (!events.empty() && events.front().kind != OverlayMouseEvent::Kind::Press)
    events.erase(events.begin());
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, OverlayMouseEvent::Kind::Press);
  EXPECT_EQ(events.front().button, 1);
  EXPECT_EQ(events.front().x, 200 + kOnRingX);
  EXPECT_TRUE(events.front().buttonHeld);
  const OverlayMouseEvent& release = events.back();
  EXPECT_EQ(release.kind, OverlayMouseEvent::Kind::Release);
  EXPECT_FALSE(release.buttonHeld);
  EXPECT_EQ(release.x, 200 + kOnRingX + 150);
  EXPECT_EQ(release.y, 150 + kOnRingY + 80);
  // Every step arrives, once, in order, with the button held.
  std::vector<double> moveXs;
  for (size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, OverlayMouseEvent::Kind::Move);
    EXPECT_TRUE(events[i].buttonHeld);
    moveXs.push_back(events[i].x);
  }
  std::vector<double> expectedXs;
  for (int step = 1; step <= 10; ++step) expectedXs.push_back(200 + kOnRingX + 15 * step);
  EXPECT_EQ(moveXs, expectedXs);

  EXPECT_EQ(overlay->geometry(), (ScreenRect{350, 230, 100, 100}));
  EXPECT_TRUE(RingShownAt(350, 230));
}

TEST_F(X11OverlayTest, MovingAndResizingKeepsOneWindow) {
  user.PaintRoot(kRootColour);
  auto overlay = ShowRing({10, 10, 100, 100});
  const auto windows = user.WindowsOfClass("orbilux-overlay");
  ASSERT_EQ(windows.size(), 1u);

  for (int i = 0; i < 40; ++i) {
    const int size = i % 10 == 5 ? 160 : 100;
    overlay->setGeometry({10 + 9 * i, 10 + 5 * i, size, size});
    overlay->present(Ring(size));
  }
  overlay->setGeometry({400, 300, 100, 100});
  overlay->present(Ring());
  EXPECT_TRUE(RingShownAt(400, 300));
  const auto now = user.WindowsOfClass("orbilux-overlay");
  ASSERT_EQ(now.size(), 1u);
  EXPECT_EQ(now[0].id, windows[0].id);
  EXPECT_EQ(now[0].x, 400);
  EXPECT_EQ(now[0].y, 300);
  EXPECT_EQ(now[0].width, 100);

  overlay->close();
  EXPECT_FALSE(overlay->isOpen());
  EXPECT_TRUE(PollUntil([&] { return user.WindowsOfClass("orbilux-overlay").empty(); }));
}

// The magnifier's round: a picture in a disc with a rim, the rim alone, a new picture, at one place and
// after moves. Most of the shape goes away and comes back each time, and the window has no background
// while its shape changes: every pixel must still be exactly the picture's or the root's, and the
// background must be back afterwards for the server to repaint what another window uncovers.
// The magnifier's two pictures: its rim alone, or the rim over a disc shaded from the middle colour to
// white.
QImage RimPicture(int size, QColor middle, bool disc) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  if (disc) {
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, middle);
    gradient.setColorAt(1, Qt::white);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    // Under the rim's inner part only: what changes lies within the rim's outer edge.
    painter.drawEllipse(QRectF(8, 8, size - 16, size - 16));
  }
  painter.setPen(QPen(Qt::black, 10));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(5, 5, size - 10, size - 10));
  return image;
}

TEST_F(X11OverlayTest, ADiscThatGoesAndComesBackShowsExactlyItsPixels) {
  user.PaintRoot(kRootColour);
  constexpr int kSize = 160;
  auto picture = [](QColor middle, bool disc) { return RimPicture(kSize, middle, disc); };
  struct Step {
    int left, top;
    QImage image;
  };
  const std::vector<Step> steps = {
      {100, 100, picture(Qt::red, true)},   {100, 100, picture(Qt::red, false)},
      {100, 100, picture(Qt::blue, true)},  {100, 100, picture(Qt::blue, false)},
      {100, 100, picture(Qt::blue, true)},  {300, 180, picture(Qt::blue, false)},
      {300, 180, picture(Qt::green, true)}, {250, 120, picture(Qt::green, true)},
      {250, 120, picture(Qt::red, false)},  {250, 120, picture(Qt::green, true)},
  };
  auto overlay = desk->createOverlay({steps[0].left, steps[0].top, kSize, kSize});
  overlay->show();
  auto shows = [&](const Step& step) {
    return PollUntil([&] {
      return FirstMismatch(user.Screenshot(step.left, step.top, kSize, kSize), step.image, kRootColour) ==
             QPoint(-1, -1);
    });
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    overlay->setGeometry({steps[i].left, steps[i].top, kSize, kSize});
    overlay->present(steps[i].image);
    EXPECT_TRUE(shows(steps[i])) << "step " << i;
  }

  // Another window over the disc, then gone: the server repaints the disc from the background.
  const Step& last = steps.back();
  const xcb_window_t cover = user.CreateWindow(last.left + 40, last.top + 30, 60, 90, 0x00ff00);
  user.Sync();
  user.DestroyWindow(cover);
  EXPECT_TRUE(shows(last));
}

// A picture as large as the magnifier's goes up row by row without a comparison first, and its rim alone,
// the very picture shown before its disc, goes up from what is known of it: at each turn the screen shows
// exactly the picture, with a compositing manager and without one.
TEST_F(X11OverlayTest, ALargeRimAndDiscTakingTurnsShowExactlyTheirPixels) {
  // The root as a picture too, which a compositing manager paints beneath the windows.
  QImage root(16, 16, QImage::Format_RGB32);
  root.fill(QColor(QRgb(kRootColour)));
  user.SetRootPicture(root);
  constexpr int kSize = 300;
  const QImage rim = RimPicture(kSize, Qt::black, false);
  struct Step {
    int left, top;
    QImage image;
  };
  const std::vector<Step> steps = {
      {100, 100, RimPicture(kSize, Qt::red, true)},
      {100, 100, rim},
      {100, 100, RimPicture(kSize, Qt::blue, true)},
      {100, 100, rim},
      {100, 100, rim},
      {140, 60, RimPicture(kSize, Qt::green, true)},
      {140, 60, rim},
      {140, 60, RimPicture(kSize, Qt::red, true)},
  };
  for (const bool composited : {false, true}) {
    SCOPED_TRACE(composited ? "with a compositor" : "without a compositor");
    std::optional<testing_support::CompositingManager> compositor;
    if (composited) {
      compositor.emplace(user);
      ASSERT_TRUE(compositor->Running()) << "xcompmgr did not start";
    }
    auto overlay = desk->createOverlay({steps[0].left, steps[0].top, kSize, kSize});
    overlay->show();
    for (size_t i = 0; i < steps.size(); ++i) {
      const Step& step = steps[i];
      overlay->setGeometry({step.left, step.top, kSize, kSize});
      overlay->present(step.image);
      desk->sync();
      EXPECT_TRUE(PollUntil([&] {
        const QImage screen = user.Screenshot(step.left, step.top, kSize, kSize);
        return (composited ? FirstClearOrOpaqueMismatch(screen, step.image, kRootColour)
                           : FirstMismatch(screen, step.image, kRootColour)) == QPoint(-1, -1);
      })) << "step "
          << i;
    }
    overlay->close();
  }
}

// A compositing manager running: the overlay blends its translucent pixels with what lies beneath.
TEST_F(X11OverlayTest, WithACompositorTranslucentPixelsBlend) {
  QImage white(16, 16, QImage::Format_RGB32);
  white.fill(Qt::white);
  user.SetRootPicture(white);
  testing_support::CompositingManager compositor(user);
  ASSERT_TRUE(compositor.Running()) << "xcompmgr did not start";

  auto overlay = desk->createOverlay({100, 100, 50, 50});
  ASSERT_TRUE(dynamic_cast<desktop::X11Overlay&>(*overlay).composited());
  QImage picture(50, 50, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  QPainter(&picture).fillRect(0, 0, 25, 50, QColor(255, 0, 0, 128));  // left half: half-transparent red
  overlay->show();
  overlay->present(picture);
  const QRgb beneath = 0xffffffff;
  auto over = [&](int source, int target) { return source + target * (255 - 128) / 255; };
  const bool blended = PollUntil([&] {
    const QRgb pixel = user.Screenshot(110, 120, 1, 1).pixel(0, 0);
    return std::abs(qRed(pixel) - over(128, qRed(beneath))) <= 2 &&
           std::abs(qGreen(pixel) - over(0, qGreen(beneath))) <= 2 &&
           std::abs(qBlue(pixel) - over(0, qBlue(beneath))) <= 2;
  });
  EXPECT_TRUE(blended) << std::hex << user.Screenshot(110, 120, 1, 1).pixel(0, 0);
  EXPECT_EQ(user.Screenshot(140, 120, 1, 1).pixel(0, 0), beneath);
}

// The magnifier's road: each new overlay shows the rim alone, then the whole disc. The compositor must
// show every pixel of the disc, the ones the rim did not cover included, without anything else changing
// on the screen.
TEST_F(X11OverlayTest, WithACompositorAPictureThatGrowsIsShownWhole) {
  QImage white(16, 16, QImage::Format_RGB32);
  white.fill(Qt::white);
  user.SetRootPicture(white);
  testing_support::CompositingManager compositor(user);
  ASSERT_TRUE(compositor.Running()) << "xcompmgr did not start";
  constexpr int kSize = 200;
  QImage rim(kSize, kSize, QImage::Format_ARGB32_Premultiplied);
  rim.fill(Qt::transparent);
  {
    QPainter painter(&rim);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 10));
    painter.drawEllipse(QRectF(5, 5, kSize - 10, kSize - 10));
  }
  QImage disc = rim;
  {
    QPainter painter(&disc);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 160, 0));
    painter.drawEllipse(QRectF(10, 10, kSize - 20, kSize - 20));
  }
  // The race with the compositor is lost only now and then: a few windows in a row.
  for (int round = 0; round < 4; ++round) {
    auto overlay = desk->createOverlay({100, 100, kSize, kSize});
    overlay->show();
    overlay->present(rim);
    ASSERT_TRUE(PollUntil([&] { return user.PixelAt(100 + kSize / 2, 100 + 4) == 0xff000000u; })) << round;
    overlay->present(disc);
    EXPECT_TRUE(PollUntil(
        [&] {
          return user.PixelAt(100 + kSize / 2, 100 + kSize / 2) == 0xff00a000u &&
                 user.PixelAt(100 + 40, 100 + kSize / 2) == 0xff00a000u;
        },
        std::chrono::seconds(3)))
        << "round " << round << std::hex << ": " << user.PixelAt(100 + kSize / 2, 100 + kSize / 2);
    overlay->close();
    ASSERT_TRUE(PollUntil([&] { return user.PixelAt(100 + kSize / 2, 100 + 4) == 0xffffffffu; }));
  }
}

// A compositor that starts while an overlay is up, and ends again: each time the overlay becomes what it
// would be if made now (an ARGB window, or one shaped to its pixels), at its place, with its picture, its
// clicks going where they went, and asking the compositor for no shadow. Over a client's window, whose
// pixels the clear parts must show: a window that stayed ARGB after the compositor's end would show
// them black, and one that stayed shaped under it would carry a shadow that hides them.
TEST_F(X11OverlayTest, FollowsACompositorThatStartsAndEnds) {
  QImage solid(16, 16, QImage::Format_RGB32);
  solid.fill(0xff000000u | kRootColour);
  user.SetRootPicture(solid);
  constexpr uint32_t kBeneath = 0x20c040;
  const xcb_window_t beneath = user.CreateWindow(150, 100, 300, 250, kBeneath);
  const auto property = [&](xcb_window_t window, const char* name) -> uint32_t {
    return user.Property32(window, user.Atom(name)).value_or(0xffffffffu);
  };
  for (const bool ignoreClicks : {false, true}) {
    SCOPED_TRACE(ignoreClicks ? "ignoring clicks" : "taking clicks");
    auto overlay = desk->createOverlay({200, 150, 100, 100});
    auto& x11 = dynamic_cast<desktop::X11Overlay&>(*overlay);
    overlay->setInputHandler(&handler);
    overlay->setIgnoreClicks(ignoreClicks);
    overlay->show();
    overlay->present(Ring());
    const auto shown = [&] {
      return PollUntil([&] {
        return FirstClearOrOpaqueMismatch(user.Screenshot(200, 150, 100, 100), Ring(), kBeneath) ==
               QPoint(-1, -1);
      });
    };
    // A click on a clear pixel reaches the window beneath; one on the ring reaches the overlay, or the
    // window beneath too when the overlay ignores clicks.
    const auto clicksGoWhereTheyWent = [&] {
      const size_t before = user.ButtonPresses().size();
      handler.events.clear();
      Click(200 + kInsideX, 150 + kInsideY);
      Click(200 + kOnRingX, 150 + kOnRingY);
      if (ignoreClicks)
        return PollUntil([&] { return user.ButtonPresses().size() == before + 2; }) &&
               user.ButtonPresses().back().window == beneath && handler.events.empty();
      return PollUntil([&] { return handler.has(OverlayMouseEvent::Kind::Release); }) &&
             user.ButtonPresses().size() == before + 1 && user.ButtonPresses().back().window == beneath;
    };
    ASSERT_TRUE(shown()) << "no compositor yet";
    ASSERT_FALSE(x11.composited());
    EXPECT_TRUE(clicksGoWhereTheyWent());

    // With shadows: one under the shaped window would darken its clear pixels.
    auto compositor = std::make_unique<testing_support::CompositingManager>(
        user, testing_support::CompositingManager::Shadows::UnderOpaqueWindows);
    ASSERT_TRUE(compositor->Running()) << "xcompmgr did not start";
    ASSERT_TRUE(PollUntil([&] { return x11.composited(); }));
    EXPECT_TRUE(shown())
        << "under the compositor: first mismatch at "
        << FirstClearOrOpaqueMismatch(user.Screenshot(200, 150, 100, 100), Ring(), kBeneath).x();
    EXPECT_TRUE(clicksGoWhereTheyWent());
    EXPECT_EQ(property(x11.window(), "_COMPTON_SHADOW"), 0u);
    EXPECT_EQ(property(x11.window(), "_NET_WM_WINDOW_TYPE"), user.Atom("_NET_WM_WINDOW_TYPE_DND"));

    compositor.reset();
    ASSERT_TRUE(PollUntil([&] { return !x11.composited(); }));
    EXPECT_TRUE(shown())
        << "after the compositor: first mismatch at "
        << FirstClearOrOpaqueMismatch(user.Screenshot(200, 150, 100, 100), Ring(), kBeneath).x();
    EXPECT_TRUE(clicksGoWhereTheyWent());
  }
}

}  // namespace
}  // namespace x11_testing
