/*
 * Tests the general settings window that wGeneralSettings() returns: its layout and tab order, the
 * range check when the size field loses focus, what Save writes and applies, that Cancel and the
 * close box write nothing, and that one window is reused while it stays open. The fixture writes a
 * general file with size 640 and both options off before starting, and each test compares the file
 * with Content() to see what was written. LeaveField sends a focus-out event straight to the size
 * field to run its check without moving focus.
 */
#include "app/MenuBar1.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/wGeneralSettings.h"
#include "tests/support/ProgramFixture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

#include <gtest/gtest.h>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class SettingsWindowTest : public testing_support::ProgramFixture {
 protected:
  // The file is written before Start() so the settings the window shows are known. EXPECT is used
  // instead of ASSERT because a fatal assertion cannot be used in a constructor.
  SettingsWindowTest() {
    WriteFile(General(), Content("640", "FALSE", "FALSE"));
    EXPECT_TRUE(Start());
  }
  std::filesystem::path General() const { return home.Config() / "OrbiluxGeneralSettings.ini"; }
  static std::string Content(const std::string& zoom, const std::string& update, const std::string& panel) {
    return "<pZoomSize>" + zoom + "</pZoomSize>\n<pUpdateAtStartup>" + update + "</pUpdateAtStartup>\n" +
           "<pControlPanel>" + panel + "</pControlPanel>\n";
  }
  // The user leaves the size field for another control of the window.
  static void LeaveField(const framework::Ref<class wGeneralSettings>& window) {
    // A tab-reason focus-out sent to the field's own widget is what triggers its range check.
    QFocusEvent event(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(window->edtMagnifySize->NativeWidget(), &event);
  }
};

}  // namespace

TEST_F(SettingsWindowTest, OpensAsLaidOutShowingTheGeneralSettings) {
  auto window = wGeneralSettings();
  EXPECT_TRUE(window->NativeWindow()->isVisible());
  EXPECT_EQ(window->Title(), "Settings");
  EXPECT_EQ(window->Width(), 522);
  EXPECT_EQ(window->Height(), 270);
  EXPECT_EQ(window->Left(), 40);
  EXPECT_EQ(window->Top(), 70);
  EXPECT_EQ(window->Frame(), 8);
  EXPECT_TRUE(window->CloseButton());
  EXPECT_FALSE(window->Resizeable());
  // Equal minimum and maximum sizes are what make the window fixed at the Qt level.
  EXPECT_EQ(window->NativeWindow()->minimumSize(), window->NativeWindow()->maximumSize())
      << "cannot be resized";
  EXPECT_EQ(window->MenuBar().get(), MenuBar1().get());

  const struct {
    framework::Control* control;
    int left, top, width, height;
    std::string text;
  } controls[] = {
      {window->btnSave.get(), 410, 230, 80, 20, window->btnSave->Caption()},
      {window->btnCancel.get(), 318, 230, 80, 20, window->btnCancel->Caption()},
      {window->sttMag.get(), 30, 134, 173, 20, window->sttMag->Text()},
      {window->edtMagnifySize.get(), 215, 133, 56, 21, window->edtMagnifySize->Text()},
      {window->chkUpdateStartup.get(), 30, 198, 211, 20, window->chkUpdateStartup->Caption()},
      {window->chkControlPanel.get(), 30, 166, 211, 20, window->chkControlPanel->Caption()},
  };
  // Captions and texts are read from the controls, so the file's 640 must show up in the size
  // field.
  const char* texts[] = {"Save",
                         "Cancel",
                         "Default Magnification Size",
                         "640",
                         "Check for Updates at Startup",
                         "Show Control Panel"};
  ASSERT_EQ(window->Controls().size(), 6u);
  for (size_t i = 0; i < std::size(controls); ++i) {
    const auto& c = controls[i];
    EXPECT_EQ(window->Controls()[i].get(), c.control) << "creation order";
    EXPECT_EQ(c.control->Left(), c.left) << i;
    EXPECT_EQ(c.control->Top(), c.top) << i;
    EXPECT_EQ(c.control->Width(), c.width) << i;
    EXPECT_EQ(c.control->Height(), c.height) << i;
    EXPECT_EQ(c.text, texts[i]);
    EXPECT_EQ(c.control->TextFont(), "System") << i;
    EXPECT_EQ(c.control->TextSize(), 0) << i;
    EXPECT_FALSE(c.control->Bold()) << i;
  }
  EXPECT_TRUE(window->btnSave->Default());
  EXPECT_FALSE(window->btnCancel->Default());
  EXPECT_FALSE(window->btnCancel->Cancel());
  EXPECT_EQ(window->edtMagnifySize->Mask(), "###");
  EXPECT_EQ(window->edtMagnifySize->LimitText(), 3);
  EXPECT_FALSE(window->chkUpdateStartup->Value());
  EXPECT_FALSE(window->chkControlPanel->Value());
  // Tab goes Cancel, Save, the size field, then the two boxes.
  EXPECT_EQ(window->btnCancel->NativeWidget()->nextInFocusChain(), window->btnSave->NativeWidget());
}

// The allowed range is 200 to 800 inclusive; "0", "000" and "" warn as well. A warning puts "300"
// into the field, not the saved 640.
TEST_F(SettingsWindowTest, LeavingTheSizeFieldChecksTheRange) {
  const struct {
    const char* typed;
    bool warns;
  } cases[] = {{"200", false}, {"800", false}, {"450", false}, {"199", true},
               {"801", true},  {"0", true},    {"", true},     {"000", true}};
  auto window = wGeneralSettings();
  for (const auto& c : cases) {
    const size_t before = dialogs.Shown().size();
    window->edtMagnifySize->Text(c.typed);
    LeaveField(window);
    EXPECT_EQ(dialogs.Shown().size() - before, c.warns ? 1u : 0u) << c.typed;
    if (c.warns) {
      EXPECT_EQ(dialogs.Shown().back().explanation, "The Size Must be between 200 and 800 Pixels ...");
      EXPECT_EQ(dialogs.Shown().back().message, "Orbilux  WARNING:");
    }
    EXPECT_EQ(window->edtMagnifySize->Text(), c.warns ? "300" : c.typed) << c.typed;
  }
  // No warning or accepted value reaches the file.
  EXPECT_EQ(ReadFile(General()), Content("640", "FALSE", "FALSE")) << "checking saves nothing";
}

// Save writes the typed text as it is, even "000", "" or the out-of-range "150". The size in use
// changes only when the text gives a nonzero number, so "000" and "" leave 640 while "150" is
// applied.
TEST_F(SettingsWindowTest, SaveWritesWhatIsShownAndAppliesANonZeroSize) {
  const struct {
    const char* typed;
    bool update, panel;
    int32_t zoomAfter;
  } cases[] = {{"500", true, false, 500},
               {"000", false, true, 640},
               {"150", true, true, 150},
               {"", false, false, 640}};
  for (const auto& c : cases) {
    // Reset on each pass, because the case before may have applied its own size.
    mCodeBaseGlv::pZoomSize = 640;
    auto window = wGeneralSettings();
    window->edtMagnifySize->Text(c.typed);
    window->chkUpdateStartup->Value(c.update);
    window->chkControlPanel->Value(c.panel);
    window->btnSave->Push();
    EXPECT_FALSE(window->IsOpen()) << "Save closes the window";
    EXPECT_TRUE(dialogs.Shown().empty()) << "Save checks no range";
    const std::string update = c.update ? "TRUE" : "FALSE";
    const std::string panel = c.panel ? "TRUE" : "FALSE";
    EXPECT_EQ(ReadFile(General()), Content(c.typed, update, panel));
    EXPECT_EQ(mGeneralSettings::pZoomSize, c.typed);
    EXPECT_EQ(mCodeBaseGlv::pZoomSize, c.zoomAfter) << c.typed;
    // The next window shows what was saved.
    auto next = wGeneralSettings();
    EXPECT_EQ(next->edtMagnifySize->Text(), c.typed);
    EXPECT_EQ(next->chkUpdateStartup->Value(), c.update);
    EXPECT_EQ(next->chkControlPanel->Value(), c.panel);
    next->Close();
  }
}

// Both closing paths must leave the file, both stored values and the next window's field at 640;
// that next window is closed so the next pass makes a new one.
TEST_F(SettingsWindowTest, CancelAndTheCloseBoxSaveNothing) {
  for (bool closeBox : {false, true}) {
    auto window = wGeneralSettings();
    window->edtMagnifySize->Text("700");
    window->chkControlPanel->Value(true);
    if (closeBox) {
      QCloseEvent close;
      QCoreApplication::sendEvent(window->NativeWindow(), &close);
    } else {
      window->btnCancel->Push();
    }
    EXPECT_FALSE(window->IsOpen());
    EXPECT_EQ(ReadFile(General()), Content("640", "FALSE", "FALSE"));
    EXPECT_EQ(mGeneralSettings::pZoomSize, "640");
    EXPECT_EQ(mCodeBaseGlv::pZoomSize, 640);
    EXPECT_EQ(wGeneralSettings()->edtMagnifySize->Text(), "640");
    wGeneralSettings()->Close();
  }
}

// While the window is open, wGeneralSettings() returns the same one with its place and unsaved
// text. Once it is closed, a new window comes back at 40, 70, showing the saved 640.
TEST_F(SettingsWindowTest, OneWindowThatKeepsItsPlaceAndEditsWhenShownAgain) {
  auto window = wGeneralSettings();
  window->Left(200);
  window->edtMagnifySize->Text("555");
  auto again = wGeneralSettings();
  again->Show();
  EXPECT_EQ(again.get(), window.get());
  EXPECT_EQ(again->Left(), 200);
  EXPECT_EQ(again->edtMagnifySize->Text(), "555");
  window->Close();
  auto fresh = wGeneralSettings();
  EXPECT_NE(fresh.get(), window.get());
  EXPECT_EQ(fresh->Left(), 40);
  EXPECT_EQ(fresh->Top(), 70);
  EXPECT_EQ(fresh->edtMagnifySize->Text(), "640");
}
