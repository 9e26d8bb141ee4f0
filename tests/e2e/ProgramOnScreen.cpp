#include "tests/e2e/ProgramOnScreen.h"

#include "tests/support/PollUntil.h"

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace e2e {
namespace {

constexpr QRgb kBlack = 0xFF000000;

std::optional<Window> StatusIcon(RunningProgram& program) {
  const auto icons = program.X().EmbeddedWindowsOfClass("orbilux");
  if (icons.empty() || !icons.front().mapped) return std::nullopt;
  return icons.front();
}

}  // namespace

bool IconShowsTheTitle(RunningProgram& program, const Window& icon) {
  auto& user = program.X();
  if (icon.width < 16 || icon.height < 16 || icon.x < 0 || icon.y < 0 || icon.x + icon.width > user.Width() ||
      icon.y + icon.height > user.Height())
    return false;
  // The icon is drawn in the square in the middle of its window: a tray may give a window wider than high
  // (trayer does to a program at scale 2, which asks for a square twice the tray's height).
  const int side = std::min(icon.width, icon.height);
  const QImage shot =
      user.Screenshot(icon.x + (icon.width - side) / 2, icon.y + (icon.height - side) / 2, side, side);
  const QRgb background = shot.pixel(0, 0);
  int differing = 0, light = 0, dark = 0;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x) {
      const QRgb pixel = shot.pixel(x, y);
      differing += pixel != background;
      light += qGray(pixel) > 180;
      dark += qGray(pixel) < 80;
    }
  const int all = shot.width() * shot.height();
  return differing > all * 6 / 10 && light > all / 20 && dark > all * 3 / 10;
}

// Every step after this one clicks at the icon: without it the test has nothing left to do, and a
// window of no size would send those clicks to the screen's corner. The exception ends the test there,
// and the test framework reports it with what was seen.
Window WaitForStatusIcon(RunningProgram& program) {
  std::optional<Window> icon;
  if (testing_support::PollUntil([&] {
        icon = StatusIcon(program);
        return icon && IconShowsTheTitle(program, *icon);
      }))
    return *icon;
  throw std::runtime_error(
      (icon ? "an embedded window of the program's at (" + std::to_string(icon->x) + ", " +
                  std::to_string(icon->y) + "), " + std::to_string(icon->width) + " x " +
                  std::to_string(icon->height) + ", not the icon with the title"
            : std::string("no icon of the program's in the tray")) +
      (MappedWindowsNamed(program, "Orbilux  WARNING:").empty() ? "" : "; the warning is shown") + "\n" +
      program.Output());
}

std::optional<Window> StatusMenu(RunningProgram& program) {
  for (const auto& window : program.X().WindowsOfClass("orbilux"))
    if (window.mapped && window.height >= 100 && window.width >= 150 && window.id == window.frame)
      return window;
  return std::nullopt;
}

bool StatusMenuOpen(RunningProgram& program) { return StatusMenu(program).has_value(); }

int HighlightedMenuItem(RunningProgram& program) {
  const auto menu = StatusMenu(program);
  if (!menu) return 0;
  // Six rows of equal height; the highlight, a saturated blue, fills its row from the left edge on.
  for (int item = 1; item <= 6; ++item) {
    const QRgb pixel = program.X().PixelAt(menu->x + 8, menu->y + (2 * item - 1) * menu->height / 12);
    if (qBlue(pixel) > 150 && qBlue(pixel) > qRed(pixel) + 60) return item;
  }
  return 0;
}

void OpenStatusMenu(RunningProgram& program, const Window& icon, int button) {
  auto& user = program.X();
  const int x = icon.x + icon.width / 2, y = icon.y + icon.height / 2;
  user.MoveTo(x - 60, y + 60);
  user.MoveTo(x, y);
  for (const auto& ring : user.WindowsOfClass("orbilux-overlay")) {
    if (!ring.mapped || ring.width != 100) continue;
    ASSERT_TRUE(testing_support::PollUntil([&] { return user.WindowIsAt(ring.id, x - 30, y - 28); }))
        << "the ring follows";
  }
  user.Click(button);
  ASSERT_TRUE(testing_support::PollUntil([&] { return StatusMenuOpen(program); })) << "button " << button;
}

void Choose(RunningProgram& program, const Window& icon, MenuItem item) {
  OpenStatusMenu(program, icon);
  const auto menu = StatusMenu(program);
  ASSERT_TRUE(menu.has_value());
  // Once the menu follows the pointer it has taken the keyboard too: keys typed before that would go
  // elsewhere.
  program.X().MoveTo(menu->x + menu->width / 2, menu->y + menu->height / 12);
  ASSERT_TRUE(testing_support::PollUntil([&] { return HighlightedMenuItem(program) == 1; }))
      << "the pointer highlights the first item";
  const int place = static_cast<int>(item);
  for (int i = 1; i < place; ++i) program.X().TapKey(XK_Down);
  ASSERT_TRUE(testing_support::PollUntil([&] { return HighlightedMenuItem(program) == place; }))
      << "item " << place << " highlighted, not " << HighlightedMenuItem(program);
  program.X().TapKey(XK_Return);
  // The menu holds the pointer until the program has taken the Return: a click sent before that goes
  // to the menu, which closes, and never reaches what it was aimed at. A user clicks again once the menu
  // is gone from the screen; so does the next step of a test.
  ASSERT_TRUE(testing_support::PollUntil([&] { return !StatusMenuOpen(program); })) << "the menu closes";
}

std::optional<Window> ControlPanel(RunningProgram& program) {
  for (const Window& w : program.X().WindowsOfClass("orbilux"))
    if (w.mapped && w.name == "Orbilux" && w.id != w.frame) return w;
  return std::nullopt;
}

Window WaitForControlPanel(RunningProgram& program) {
  std::optional<Window> panel;
  EXPECT_TRUE(testing_support::PollUntil([&] { return (panel = ControlPanel(program)).has_value(); }))
      << program.Output();
  return panel.value_or(Window{});
}

bool ControlPanelContentShownAt(RunningProgram& program, int left, int top, int scale) {
  static const QImage logo(QString(ORBILUX_RESOURCES "/Orbilux.jpg"));
  const int x0 = (left + 20) * scale, y0 = (top + 14) * scale;
  const QImage shot = program.X().Screenshot(x0, y0, 135 * scale, 134 * scale);
  const auto near = [](QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) <= 8 && std::abs(qGreen(a) - qGreen(b)) <= 8 &&
           std::abs(qBlue(a) - qBlue(b)) <= 8;
  };
  if (!near(shot.pixel(0, 0), qRgb(0, 0, 0)) || !near(shot.pixel(scale, scale), qRgb(255, 255, 255)))
    return false;
  for (int y = 0; y < logo.height(); ++y)
    for (int x = 0; x < logo.width(); ++x)
      if (!near(shot.pixel((2 + x) * scale + scale / 2, (2 + y) * scale + scale / 2), logo.pixel(x, y)))
        return false;
  return true;
}

std::filesystem::path ScreenSettings(RunningProgram& program) {
  return program.Home().Config() / "OrbiluxScreenSettings.ini";
}

std::string ScreenGeometry(int height, int width, int left, int top) {
  return "<pWinHeight>" + std::to_string(height) + "</pWinHeight>\n<pWinWidth>" + std::to_string(width) +
         "</pWinWidth>\n<pWinLeft>" + std::to_string(left) + "</pWinLeft>\n<pWinTop>" + std::to_string(top) +
         "</pWinTop>\n";
}

void MoveAndResize(RunningProgram& program, const Window& window, int x, int y, int width, int height) {
  program.X().MoveAndResize(window.id, x, y, width, height);
}

std::vector<Window> MappedWindowsNamed(RunningProgram& program, const std::string& title) {
  std::vector<Window> found;
  for (const Window& w : program.X().WindowsNamed(title))
    if (w.mapped) found.push_back(w);
  return found;
}

bool HasInputFocus(RunningProgram& program, const Window& window) {
  return program.X().FocusWithin(window.id);
}

Window WaitForWindowNamed(RunningProgram& program, const std::string& title) {
  std::vector<Window> found;
  EXPECT_TRUE(testing_support::PollUntil([&] {
    found = MappedWindowsNamed(program, title);
    return found.size() == 1 && found.front().id != found.front().frame &&
           HasInputFocus(program, found.front());
  })) << title
      << "\n"
      << program.Output();
  return found.empty() ? Window{} : found.front();
}

void ClickInContent(RunningProgram& program, const Window& window, int contentHeight, int x, int y) {
  const int bar = window.height - contentHeight;
  program.X().MoveTo(window.x + x, window.y + bar + y);
  program.X().Click();
}

std::vector<std::filesystem::path> JpegsOnDesktop(RunningProgram& program) {
  std::vector<std::filesystem::path> found;
  const auto folder = program.Home().Desktop();
  if (!std::filesystem::is_directory(folder)) return found;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().extension() == ".jpg" && entry.path().filename().string()[0] != '.')
      found.push_back(entry.path());
  return found;
}

QPoint MagnifierMismatch(RunningProgram& program, int left, int top, int zoom,
                         const std::function<QRgb(int, int)>& beneath, int scale) {
  const QImage shot = program.X().Screenshot(left, top, zoom, zoom);
  const int from = zoom / 4;
  for (int wy = 30; wy < zoom - 30; wy += 7)
    for (int wx = 30; wx < zoom - 30; wx += 7) {
      const double r = std::hypot(wx + 0.5 - zoom / 2.0, wy + 0.5 - zoom / 2.0);
      if (r > zoom / 2.0 - 4 - 10 * scale) continue;
      if (shot.pixel(wx, wy) != beneath(left + from + wx / 2, top + from + wy / 2)) return {wx, wy};
    }
  if (shot.pixel(zoom / 2, 3) != kBlack) return {zoom / 2, 3};
  if (shot.pixel(2, 2) != beneath(left + 2, top + 2)) return {2, 2};
  return {-1, -1};
}

int MagnifierDiameterOnScreen(RunningProgram& program, int left, int top, int scale) {
  auto& user = program.X();
  const int window = 800 * scale;
  const int width = std::min(window, user.Width() - left), height = std::min(window, user.Height() - top);
  if (left < 0 || top < 0 || width <= 0 || height <= 0) return 0;
  const QImage shot = user.Screenshot(left, top, width, height);
  // Across the top of the rim the black run lies symmetric about the disc's centre line.
  int bestStart = -1, bestLength = 0;
  for (int x = 0; x < width;) {
    if (shot.pixel(x, 4) != kBlack) {
      ++x;
      continue;
    }
    int end = x;
    while (end < width && shot.pixel(end, 4) == kBlack) ++end;
    if (end - x > bestLength) bestStart = x, bestLength = end - x;
    x = end;
  }
  if (bestLength < 10) return 0;
  const int diameter = 2 * bestStart + bestLength;
  const int middle = diameter / 2;
  const auto black = [&](int x, int y) {
    return x >= 0 && y >= 0 && x < width && y < height && shot.pixel(x, y) == kBlack;
  };
  const auto clear = [&](int x, int y) { return x >= width || y >= height || shot.pixel(x, y) != kBlack; };
  // The rim's left, right and bottom ends, and nothing of it beyond them.
  if (!black(4, middle) || !black(diameter - 5, middle) || !black(middle, diameter - 5)) return 0;
  if (!clear(diameter + 2, middle) || !clear(middle, diameter + 2)) return 0;
  return diameter;
}

std::optional<Window> MagnifierWindow(RunningProgram& program, int scale) {
  for (const Window& w : program.X().WindowsOfClass("orbilux-overlay"))
    if (w.mapped && w.width == 800 * scale && w.height == 800 * scale) return w;
  return std::nullopt;
}

std::optional<Window> RingWindow(RunningProgram& program, int scale) {
  for (const Window& w : program.X().WindowsOfClass("orbilux-overlay"))
    if (w.mapped && w.width == 100 * scale && w.height == 100 * scale) return w;
  return std::nullopt;
}

void SwitchRingOn(RunningProgram& program, int scale) {
  program.X().KeyChord({XK_Shift_L, XK_Control_L, XK_p});
  EXPECT_TRUE(testing_support::PollUntil([&] { return RingWindow(program, scale).has_value(); }))
      << program.Output();
}

}  // namespace e2e
