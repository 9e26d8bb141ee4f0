/*
 * Tests the control panel window that wMain() returns: how it is laid out on a first start, how
 * saved geometry is limited to the screen and written back on closing, how the slider drives the
 * magnifier size, and how the Show / Hide command, the window manager's close and Quit affect it.
 * Each test starts the program through the fixture, mostly after BeginWithSettings has written a
 * general settings file. The screen settings file is where a closed panel's height, width, left
 * and top end up. PanelOpen looks through the open windows instead of calling wMain(), because
 * calling wMain() opens a panel.
 */
#include "app/MenuBar1.h"
#include "app/mCodeBaseGlv.h"
#include "app/mCodeBaseStd.h"
#include "app/mScreenSettings.h"
#include "app/wMain.h"
#include "tests/support/ProgramFixture.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QSlider>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Adds helpers for the general settings file, the screen settings file's path and expected text,
// and a way to see whether a panel is open.
class ControlPanelTest : public testing_support::ProgramFixture {
 protected:
  // Starts with a general file of our own: no update check, and the panel only when asked for.
  void BeginWithSettings(const std::string& zoom, const std::string& panel) {
    // The file must exist before Start(), because start-up reads the zoom size, the update check
    // and the panel flag from it.
    WriteFile(home.Config() / "OrbiluxGeneralSettings.ini",
              "<pZoomSize>" + zoom +
                  "</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n<pControlPanel>" + panel +
                  "</pControlPanel>\n");
    ASSERT_TRUE(Start());
  }
  std::filesystem::path ScreenFile() const { return home.Config() / "OrbiluxScreenSettings.ini"; }
  // Builds the exact text the screen file must hold, in the order height, width, left, top;
  // Geometry(168, 365, 20, 60) gives "<pWinHeight>168</pWinHeight>\n<pWinWidth>365</pWinWidth>\n"
  // and so on for left and top.
  static std::string Geometry(int height, int width, int left, int top) {
    return "<pWinHeight>" + std::to_string(height) + "</pWinHeight>\n<pWinWidth>" + std::to_string(width) +
           "</pWinWidth>\n<pWinLeft>" + std::to_string(left) + "</pWinLeft>\n<pWinTop>" +
           std::to_string(top) + "</pWinTop>\n";
  }
  // Matches on the dynamic type, so any open wMain counts and no panel is made by asking.
  static bool PanelOpen() {
    for (const auto& window : framework::OpenWindows())
      if (dynamic_cast<class wMain*>(window.get())) return true;
    return false;
  }
};

}  // namespace

// No settings file is written, so start-up uses the first start's defaults, and those show the
// panel.
TEST_F(ControlPanelTest, FirstStartShowsThePanelAsLaidOut) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(PanelOpen());
  EXPECT_TRUE(app->pShowCP);
  auto panel = wMain();
  EXPECT_TRUE(panel->NativeWindow()->isVisible());
  EXPECT_EQ(panel->Title(), "Orbilux");
  EXPECT_EQ(panel->Left(), 20);
  EXPECT_EQ(panel->Top(), 60);
  EXPECT_EQ(panel->Width(), 365);
  EXPECT_EQ(panel->Height(), 168);
  EXPECT_EQ(panel->MinWidth(), 365);
  EXPECT_EQ(panel->MinHeight(), 168);
  EXPECT_EQ(panel->MaxWidth(), 32000);
  EXPECT_EQ(panel->Frame(), 0);
  EXPECT_FALSE(panel->CloseButton());
  EXPECT_FALSE(panel->MinimizeButton());
  EXPECT_FALSE(panel->MaximizeButton());
  EXPECT_TRUE(panel->Resizeable());
  EXPECT_EQ(panel->MenuBar().get(), MenuBar1().get());
  // The native window's flags are checked as well as the framework's CloseButton(), so the missing
  // close box reaches Qt.
  EXPECT_FALSE(panel->NativeWindow()->windowFlags() & Qt::WindowCloseButtonHint);

  const struct {
    framework::Control* control;
    int left, top, width, height;
    const char* font;
    int size;
  } controls[] = {
      {panel->Rectangle1.get(), 20, 14, 135, 134, "System", 0},
      {panel->Canvas1.get(), 22, 16, 127, 126, "System", 0},
      {panel->slideMagSize.get(), 195, 48, 150, 16, "System", 0},
      {panel->StaticText1.get(), 195, 16, 161, 20, "Verdana", 12},
  };
  // Asserting the count first keeps the indexed loop below from reading past the control list.
  ASSERT_EQ(panel->Controls().size(), 4u);
  for (size_t i = 0; i < std::size(controls); ++i) {
    const auto& c = controls[i];
    EXPECT_EQ(panel->Controls()[i].get(), c.control) << "creation order";
    EXPECT_EQ(c.control->Left(), c.left) << i;
    EXPECT_EQ(c.control->Top(), c.top) << i;
    EXPECT_EQ(c.control->Width(), c.width) << i;
    EXPECT_EQ(c.control->Height(), c.height) << i;
    EXPECT_EQ(c.control->TextFont(), c.font) << i;
    EXPECT_EQ(c.control->TextSize(), c.size) << i;
    EXPECT_FALSE(c.control->Bold()) << i;
    EXPECT_TRUE(c.control->Enabled() && c.control->Visible()) << i;
  }
  EXPECT_EQ(panel->StaticText1->Text(), "Magnification Circle Size");
  EXPECT_EQ(panel->StaticText1->TextAlign(), 0);
  // The text size of 12 shows up as a pixel size on the Qt font, not a point size.
  EXPECT_EQ(panel->StaticText1->NativeWidget()->font().pixelSize(), 12);
  EXPECT_EQ(panel->Rectangle1->BorderWidth(), 1);
  EXPECT_EQ(panel->Rectangle1->FillColor(), framework::RGB(255, 255, 255));
  EXPECT_EQ(panel->Rectangle1->TopLeftColor(), framework::RGB(0, 0, 0));
  EXPECT_EQ(panel->Rectangle1->BottomRightColor(), framework::RGB(0, 0, 0));
  EXPECT_EQ(panel->slideMagSize->Minimum(), 200);
  EXPECT_EQ(panel->slideMagSize->Maximum(), 800);
  EXPECT_EQ(panel->slideMagSize->Value(), 300) << "the size from the first start's defaults";
  EXPECT_EQ(panel->slideMagSize->LineStep(), 1);
  EXPECT_EQ(panel->slideMagSize->PageStep(), 20);
  EXPECT_TRUE(panel->slideMagSize->LiveScroll());
  // The test program carries the bundle pictures next to it, as the program does.
  ASSERT_TRUE(ProductLogo());
  // The canvas shows the very picture object that ProductLogo() returns, and its 127 x 126 matches
  // the canvas size.
  EXPECT_EQ(panel->Canvas1->Backdrop().get(), ProductLogo().get());
  EXPECT_EQ(ProductLogo()->Width(), 127);
  EXPECT_EQ(ProductLogo()->Height(), 126);
}

// The panel is hidden at start, so each wMain() below makes a fresh panel from the stored strings.
// Sizes below 365 x 168 are raised to it, fractions are cut, and text that is not a number falls
// back to 168, 365, 20, 60. On the 1440 x 900 screen, a height of 100000 becomes 840 and a width
// of 100000 becomes 1420, and a place of 5000, 5000 becomes 1075 = 1440 - 365 and 732 = 900 - 168.
TEST_F(ControlPanelTest, SavedGeometryIsAppliedWithItsLimits) {
  BeginWithSettings("300", "FALSE");
  ASSERT_FALSE(PanelOpen());
  const struct {
    const char *height, *width, *left, *top;
    int h, w, l, t;
  } cases[] = {
      {"100", "300", "20", "60", 168, 365, 20, 60},
      {"500", "900", "20", "60", 500, 900, 20, 60},
      {"168", "365", "0", "0", 168, 365, 20, 60},
      {"168", "365", "19", "59", 168, 365, 20, 60},
      {"168", "365", "19.5", "59.9", 168, 365, 20, 60},
      {"168", "365", "-200", "-30", 168, 365, -200, -30},
      {"200.7", "400.2", "20.9", "60.5", 200, 400, 20, 60},
      {"abc", "x1", "left", "top", 168, 365, 20, 60},
      {"", "", "", "", 168, 365, 20, 60},
      {"168", "365", "1000", "700", 168, 365, 1000, 700},
      // What no main screen here (1440 x 900) can show is brought onto it.
      {"100000", "100000", "0", "0", 840, 1420, 20, 60},
      {"168", "365", "5000", "5000", 168, 365, 1075, 732},
      {"168", "365", "-5000", "-5000", 168, 365, 20, 60},
      {"99999999999", "-99999999999", "1e300", "-1e300", 840, 365, 1075, 60},
  };
  for (const auto& c : cases) {
    mScreenSettings::pWinHeight = c.height;
    mScreenSettings::pWinWidth = c.width;
    mScreenSettings::pWinLeft = c.left;
    mScreenSettings::pWinTop = c.top;
    auto panel = wMain();
    EXPECT_EQ(panel->Height(), c.h) << c.height;
    EXPECT_EQ(panel->Width(), c.w) << c.width;
    EXPECT_EQ(panel->Left(), c.l) << c.left;
    EXPECT_EQ(panel->Top(), c.t) << c.top;
    // Closing writes the geometry the panel actually had, so the file holds the limited numbers,
    // not the stored strings.
    panel->Close();
    EXPECT_EQ(ReadFile(ScreenFile()), Geometry(c.h, c.w, c.l, c.t)) << "saved as it was shown";
  }
}

// A saved size of "0" is not applied, so the slider starts at the program's current size of 400.
TEST_F(ControlPanelTest, SliderSetsTheMagnifierSizeAtOnceAndWritesNothing) {
  BeginWithSettings("0", "TRUE");
  const std::string general = ReadFile(home.Config() / "OrbiluxGeneralSettings.ini");
  auto panel = wMain();
  EXPECT_EQ(panel->slideMagSize->Value(), 400) << "the current size, not the layout's 300";
  auto* bar = static_cast<QSlider*>(panel->slideMagSize->NativeWidget());
  // With live scrolling, a moved thumb changes the size at once; the page step of 20 then takes
  // 650 down to 630.
  bar->setSliderPosition(650);  // the user drags the thumb
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 650);
  bar->triggerAction(QAbstractSlider::SliderPageStepSub);
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 630);
  EXPECT_EQ(ReadFile(home.Config() / "OrbiluxGeneralSettings.ini"), general);
  // No screen file appears, because the panel is never closed here.
  EXPECT_FALSE(std::filesystem::exists(ScreenFile()));
}

// A saved size of 1000 lies past the slider's maximum of 800. The thumb is pinned at 800, but only
// a move by the user writes the slider's value back.
TEST_F(ControlPanelTest, OpeningThePanelNeverChangesTheMagnifierSize) {
  BeginWithSettings("1000", "TRUE");
  EXPECT_EQ(wMain()->slideMagSize->Value(), 800) << "the thumb at the end";
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 1000) << "until the user moves the slider";
}

// Each case sets the flag and whether a panel is already open, then calls sControlPanel once. The
// flag alone decides the result: false always shows, true always hides and writes the geometry,
// even when no panel was open.
TEST_F(ControlPanelTest, ToggleGoesByTheFlagAlone) {
  const struct {
    bool shown;
    bool open;
    bool shownAfter;
    bool openAfter;
    bool writes;
  } cases[] = {
      {false, false, true, true, false},
      {false, true, true, true, false},
      {true, true, false, false, true},
      {true, false, false, false, true},  // made and closed at once: the geometry is written again
  };
  BeginWithSettings("300", "FALSE");
  for (const auto& c : cases) {
    // Removing the file first means the check below sees only this case's write.
    std::filesystem::remove(ScreenFile());
    if (c.open) wMain();
    app->pShowCP = c.shown;
    mCodeBaseStd::sControlPanel();
    EXPECT_EQ(app->pShowCP, c.shownAfter);
    EXPECT_EQ(PanelOpen(), c.openAfter);
    EXPECT_EQ(std::filesystem::exists(ScreenFile()), c.writes);
    // Closing any panel left open makes the next case start from a closed panel; the write this
    // causes is removed at the top of the next case.
    if (PanelOpen()) wMain()->Close();
  }
}

// Hiding writes the moved and resized geometry, including a negative top; showing again makes a
// new panel object placed from that file.
TEST_F(ControlPanelTest, ClosedAndOpenedAgainItComesBackWhereItWas) {
  BeginWithSettings("300", "TRUE");
  auto panel = wMain();
  panel->Left(300);
  panel->Top(-20);
  panel->Width(500);
  panel->Height(250);
  mCodeBaseStd::sControlPanel();
  EXPECT_EQ(ReadFile(ScreenFile()), Geometry(250, 500, 300, -20));
  mCodeBaseStd::sControlPanel();
  auto again = wMain();
  EXPECT_NE(again.get(), panel.get());
  EXPECT_EQ(again->NativeWindow()->geometry(), panel->NativeWindow()->geometry());
  EXPECT_EQ(again->Left(), 300);
  EXPECT_EQ(again->Top(), -20);
}

// A close sent by the window manager acts like Hide: the panel goes, the flag is cleared and the
// place is written, so the next toggle shows it where it was.
TEST_F(ControlPanelTest, WindowManagerCloseCountsAsHiding) {
  BeginWithSettings("300", "TRUE");
  auto panel = wMain();
  panel->Left(123);
  QCloseEvent close;
  QCoreApplication::sendEvent(panel->NativeWindow(), &close);
  EXPECT_FALSE(PanelOpen());
  EXPECT_FALSE(app->pShowCP);
  EXPECT_EQ(ReadFile(ScreenFile()), Geometry(168, 365, 123, 60));
  mCodeBaseStd::sControlPanel();
  EXPECT_TRUE(PanelOpen()) << "the next Show / Hide shows it";
  EXPECT_EQ(wMain()->Left(), 123);
}

TEST_F(ControlPanelTest, QuitClosesThePanelFirstSoItsPlaceIsKept) {
  BeginWithSettings("300", "TRUE");
  auto panel = wMain();
  panel->Left(410);
  panel->Top(320);
  panel->Height(200);
  // The File menu's Quit action is found by its object name on the panel's native window.
  QAction* quit = panel->NativeWindow()->findChild<QAction*>("FileQuit");
  ASSERT_NE(quit, nullptr);
  quit->trigger();
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(runtime->ExitCode(), 0);
  EXPECT_FALSE(PanelOpen());
  // The panel is closed, which writes its place, but the flag stays true so the next start shows
  // it again.
  EXPECT_TRUE(app->pShowCP) << "quitting is not hiding";
  EXPECT_EQ(ReadFile(ScreenFile()), Geometry(200, 365, 410, 320));
}

// Each case starts a new run on a 1440 x 900 screen. "TRUE" and "true" show the panel, while "",
// "FALSE" and "1" do not. Showing it at start-up writes no screen file.
TEST_F(ControlPanelTest, StartUpShowsThePanelWhenTheSettingSaysSo) {
  const struct {
    const char* setting;
    bool shown;
  } cases[] = {{"TRUE", true}, {"FALSE", false}, {"true", true}, {"", false}, {"1", false}};
  for (const auto& c : cases) {
    UseScreen(1440, 900);
    BeginWithSettings("300", c.setting);
    EXPECT_EQ(app->pShowCP, c.shown) << c.setting;
    EXPECT_EQ(PanelOpen(), c.shown) << c.setting;
    EXPECT_FALSE(std::filesystem::exists(ScreenFile()));
  }
}
