// One run of the real program as a user makes it, from the first start to Quit and the next start, under a
// window manager with the program's icon in a tray: only the pointer and the keyboard (XTest) drive it,
// and only the screen, the process and the files tell what it did.
#include "tests/e2e/ProgramOnScreen.h"
#include "tests/e2e/RunningProgram.h"
#include "tests/support/CoordinatePattern.h"
#include "tests/support/PollUntil.h"
#include "tests/support/TempHome.h"

#include <X11/keysym.h>

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <optional>

using e2e::Choose;
using e2e::MenuItem;
using e2e::RunningProgram;
using e2e::Window;
using testing_support::PatternAt;
using testing_support::PollUntil;
using testing_support::ReadFile;

namespace {

// The control panel's content and the slider in it, as laid out.
constexpr int kPanelContentHeight = 168;
constexpr int kSliderLeft = 195, kSliderTop = 48, kSliderWidth = 150, kSliderHeight = 16;
constexpr int kSliderMinimum = 200, kSliderMaximum = 800;
constexpr int kAboutContentHeight = 389;
constexpr int kSettingsContentHeight = 270;

class EndToEndFirstStartToQuit : public ::testing::Test {
 protected:
  EndToEndFirstStartToQuit() {
    program.X().SetRootPicture(testing_support::PatternPicture(program.X().Width(), program.X().Height()));
  }

  // A start shows the panel twice: once as the parent of the update check, which closes it when the
  // check is over and so writes the screen settings, and then for good. The program answers a click on
  // its icon only once start-up is over: after the menu has opened, the panel on the screen is the one
  // that stays.
  Window StartUntilThePanelShows() {
    program.Start();
    icon = e2e::WaitForStatusIcon(program);
    e2e::OpenStatusMenu(program, icon);
    program.X().TapKey(XK_Escape);
    EXPECT_TRUE(PollUntil([&] { return !e2e::StatusMenuOpen(program); }));
    EXPECT_TRUE(std::filesystem::exists(e2e::ScreenSettings(program))) << "the update check's panel closed";
    std::optional<Window> panel;
    EXPECT_TRUE(PollUntil([&] {
      panel = e2e::ControlPanel(program);
      return panel && e2e::ControlPanelContentShownAt(program, panel->x, panel->y + Bar(*panel));
    })) << program.Output();
    return panel.value_or(Window{});
  }

  static int Bar(const Window& panel) { return panel.height - kPanelContentHeight; }

  // The slider's thumb: the columns of the slider where it reaches nearly to the slider's top, which
  // the groove, a thin bar in the middle, does not. The style draws it one pixel inside its box on either
  // side; answers the box's left edge and width on the screen.
  std::optional<std::pair<int, int>> SliderThumb(const Window& panel) {
    const int left = panel.x + kSliderLeft, top = panel.y + Bar(panel) + kSliderTop;
    const QImage shot = program.X().Screenshot(left - 1, top, kSliderWidth + 2, kSliderHeight);
    const QRgb background = shot.pixel(0, 2);
    int first = -1, last = -1;
    for (int x = 1; x <= kSliderWidth; ++x)
      if (shot.pixel(x, 2) != background) {
        if (first < 0) first = x;
        last = x;
      }
    if (first < 0) return std::nullopt;
    return std::pair{left + first - 2, last - first + 3};
  }

  // Drags the thumb with the pointer to where this value lies: the thumb's box moves over the slider's
  // width less its own, evenly from the minimum to the maximum, to the nearest pixel.
  void DragSliderTo(const Window& panel, int value) {
    std::optional<std::pair<int, int>> thumb;
    ASSERT_TRUE(PollUntil([&] { return (thumb = SliderThumb(panel)).has_value(); })) << "the thumb is shown";
    const auto [thumbLeft, thumbWidth] = *thumb;
    const int track = kSliderWidth - thumbWidth;
    const int targetLeft = panel.x + kSliderLeft +
                           ((value - kSliderMinimum) * track * 2 + (kSliderMaximum - kSliderMinimum)) /
                               (2 * (kSliderMaximum - kSliderMinimum));
    const int y = panel.y + Bar(panel) + kSliderTop + kSliderHeight / 2;
    const int fromX = thumbLeft + thumbWidth / 2, toX = fromX + targetLeft - thumbLeft;
    auto& user = program.X();
    user.MoveTo(fromX, y);
    user.Button(1, true);
    for (int step = 1; step <= 10; ++step) user.MoveTo(fromX + (toX - fromX) * step / 10, y);
    user.Button(1, false);
    EXPECT_TRUE(PollUntil([&] {
      thumb = SliderThumb(panel);
      return thumb && thumb->first == targetLeft;
    })) << "the thumb at "
        << targetLeft << ", not " << (thumb ? thumb->first : -1);
  }

  // The magnifier's diameter as the screen shows it at its window's place, once its whole rim is there.
  int MagnifierDiameter() {
    int diameter = 0;
    PollUntil([&] {
      const auto window = e2e::MagnifierWindow(program);
      return window && (diameter = e2e::MagnifierDiameterOnScreen(program, window->x, window->y)) > 0;
    });
    return diameter;
  }

  void QuitFromTheMenu() {
    Choose(program, icon, MenuItem::Quit);
    ASSERT_TRUE(PollUntil([&] { return !program.Running(); })) << program.Output();
    EXPECT_EQ(program.Stop(), 0) << program.Output();
  }

  RunningProgram program{RunningProgram::Session{.windowManager = true}};
  Window icon{};
};

}  // namespace

TEST_F(EndToEndFirstStartToQuit, SizeBySliderThenBySettingsAndTheSavedSizeAtTheNextStart) {
  // First start: no settings yet, so the control panel shows.
  const Window panel = StartUntilThePanelShows();
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(ReadFile(program.GeneralSettings()),
            "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
            "<pControlPanel>TRUE</pControlPanel>\n");

  DragSliderTo(panel, 600);
  ASSERT_FALSE(HasFailure());

  // The magnifier at the slider's size: its window's top-left at (1280/2-400, 800/2-400) = (240, 0), the
  // disc 600 across, showing the 300-pixel square from (390, 150) enlarged two times.
  const auto shownAt = [&](int left, int top) {
    return e2e::MagnifierMismatch(program, left, top, 600, PatternAt) == QPoint(-1, -1);
  };
  Choose(program, icon, MenuItem::Magnifier);
  EXPECT_EQ(MagnifierDiameter(), 600) << program.Output();
  const auto window = e2e::MagnifierWindow(program);
  ASSERT_TRUE(window.has_value());
  EXPECT_EQ(window->x, 240);
  EXPECT_EQ(window->y, 0);
  // Until the enlarged picture is in, the disc's middle is clear and a press there goes to the desktop.
  ASSERT_TRUE(PollUntil([&] { return shownAt(240, 0); }));

  // Dragged by the disc and dropped 150 to the right and 100 lower: the image there, at the same size.
  auto& user = program.X();
  user.MoveTo(540, 300);
  user.Button(1, true);
  for (int step = 1; step <= 10; ++step) user.MoveTo(540 + 15 * step, 300 + 10 * step);
  user.Button(1, false);
  ASSERT_TRUE(PollUntil([&] { return shownAt(390, 100); }))
      << "first mismatch at window (" << e2e::MagnifierMismatch(program, 390, 100, 600, PatternAt).x() << ", "
      << e2e::MagnifierMismatch(program, 390, 100, 600, PatternAt).y() << ")";

  EXPECT_EQ(MagnifierDiameter(), 600);

  // Saved: a JPEG of the disc's square on the Desktop, the dropped place's centre in its middle.
  Choose(program, icon, MenuItem::Save);
  QImage saved;
  ASSERT_TRUE(PollUntil([&] {
    const auto files = e2e::JpegsOnDesktop(program);
    return files.size() == 1 && saved.load(QString::fromStdString(files.front().string()));
  })) << program.Output();
  EXPECT_EQ(saved.size(), QSize(600, 600));
  for (auto [wx, wy] : {std::pair{300, 300}, {200, 250}, {420, 380}}) {
    const QColor got(saved.pixel(wx, wy));
    const QColor want(PatternAt(390 + 150 + wx / 2, 100 + 150 + wy / 2));
    EXPECT_NEAR(got.red(), want.red(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.green(), want.green(), 12) << wx << "," << wy;
    EXPECT_NEAR(got.blue(), want.blue(), 12) << wx << "," << wy;
  }
  Choose(program, icon, MenuItem::Magnifier);
  ASSERT_TRUE(PollUntil([&] { return !e2e::MagnifierWindow(program); }));

  // The settings window from the about window's Preferences button; 500 typed over the size and saved.
  Choose(program, icon, MenuItem::About);
  const Window about = e2e::WaitForWindowNamed(program, "About ...");
  e2e::ClickInContent(program, about, kAboutContentHeight, 20 + 154 / 2, 349 + 10);
  const Window settings = e2e::WaitForWindowNamed(program, "Settings");
  // Typing starts once the field shows that it has the keyboard, as a user waits for the text cursor.
  const auto sizeField = [&] {
    return user.Screenshot(settings.x + 215, settings.y + settings.height - kSettingsContentHeight + 133, 56,
                           21);
  };
  QImage unfocused;
  ASSERT_TRUE(PollUntil([&] {
    unfocused = sizeField();
    for (int x = 0; x < unfocused.width(); ++x)
      if (qGray(unfocused.pixel(x, unfocused.height() / 2)) < 80) return true;
    return false;
  })) << "the field shows the size";
  e2e::ClickInContent(program, settings, kSettingsContentHeight, 215 + 56 / 2, 133 + 10);
  ASSERT_TRUE(PollUntil([&] { return sizeField() != unfocused; })) << "the size field takes the keyboard";
  user.TapKey(XK_End);
  for (int i = 0; i < 3; ++i) user.TapKey(XK_BackSpace);
  for (const uint32_t digit : {XK_5, XK_0, XK_0}) user.TapKey(digit);
  e2e::ClickInContent(program, settings, kSettingsContentHeight, 410 + 80 / 2, 230 + 10);
  const std::string savedSettings =
      "<pZoomSize>500</pZoomSize>\n<pUpdateAtStartup>TRUE</pUpdateAtStartup>\n"
      "<pControlPanel>TRUE</pControlPanel>\n";
  EXPECT_TRUE(PollUntil([&] {
    return e2e::MappedWindowsNamed(program, "Settings").empty() &&
           ReadFile(program.GeneralSettings()) == savedSettings;
  })) << ReadFile(program.GeneralSettings());
  EXPECT_EQ(e2e::MappedWindowsNamed(program, "About ...").size(), 1u) << "the about window stays";

  QuitFromTheMenu();

  // The next start: the magnifier at the saved size.
  StartUntilThePanelShows();
  ASSERT_FALSE(HasFailure());
  Choose(program, icon, MenuItem::Magnifier);
  EXPECT_EQ(MagnifierDiameter(), 500) << program.Output();
  QuitFromTheMenu();
}
