// The about window as laid out: its frame, its buttons, and where each control stands in which font.
#include "app/wAbout.h"
#include "platform/framework/Color.h"
#include "tests/support/ProgramFixture.h"

#include <QMenuBar>
#include <QWidget>

#include <gtest/gtest.h>

#include <iterator>
#include <string>

namespace {

class AboutWindowTest : public testing_support::ProgramFixture {
 protected:
  AboutWindowTest() {
    // No update check and no control panel at start-up: the about window is the only window.
    testing_support::WriteFile(home.Config() / "OrbiluxGeneralSettings.ini",
                               "<pZoomSize>300</pZoomSize>\n<pUpdateAtStartup>FALSE</pUpdateAtStartup>\n"
                               "<pControlPanel>FALSE</pControlPanel>\n");
    EXPECT_TRUE(Start());
  }
};

}  // namespace

TEST_F(AboutWindowTest, OpensAsATitledWindowOfFixedSizeWithOnlyACloseButton) {
  auto about = wAbout();
  QWidget* native = about->NativeWindow();
  EXPECT_TRUE(native->isVisible());
  EXPECT_EQ(about->Title(), "About ...");
  EXPECT_EQ(about->Width(), 360);
  EXPECT_EQ(about->Height(), 389);
  EXPECT_EQ(about->MinWidth(), 360);
  EXPECT_EQ(about->MinHeight(), 389);
  EXPECT_EQ(about->MaxWidth(), 32000);
  EXPECT_EQ(about->MaxHeight(), 32000);
  EXPECT_EQ(about->Frame(), 0);
  EXPECT_FALSE(about->Resizeable());
  EXPECT_EQ(native->minimumSize(), native->maximumSize()) << "the user cannot resize it";
  EXPECT_EQ(native->size(), QSize(360, 389)) << "no menu bar above the content";

  const Qt::WindowFlags flags = native->windowFlags();
  EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window) << "a titled document window, not a dialog";
  EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(about->MenuBar());
  EXPECT_EQ(native->findChild<QMenuBar*>(), nullptr);
}

TEST_F(AboutWindowTest, ControlsStandInTheirPlacesTopToBottomInTheirFonts) {
  auto about = wAbout();
  const struct {
    framework::Control* control;
    int left, top, width, height;
    const char* font;
    int size;
    bool bold;
  } controls[] = {
      {about->sttProgramName.get(), 20, 169, 320, 20, "System", 14, true},
      {about->sttVersion.get(), 20, 222, 320, 20, "SmallSystem", 0, false},
      {about->Separator1.get(), 0, 278, 360, 4, nullptr, 0, false},
      {about->sttCopyright.get(), 20, 246, 320, 20, "SmallSystem", 0, false},
      {about->sttSupport.get(), 20, 294, 320, 20, "SmallSystem", 0, false},
      {about->ImageWell1.get(), 76, 14, 209, 145, nullptr, 0, false},
      {about->sttProgramSubName.get(), 20, 195, 320, 20, "SmallSystem", 0, true},
      {about->pbPrefs.get(), 20, 349, 154, 20, "System", 0, false},
      {about->pbUpdates.get(), 186, 349, 154, 20, "System", 0, false},
  };
  ASSERT_EQ(about->Controls().size(), std::size(controls));
  for (size_t i = 0; i < std::size(controls); ++i) {
    const auto& c = controls[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(about->Controls()[i].get(), c.control) << "creation order";
    EXPECT_EQ(c.control->Left(), c.left);
    EXPECT_EQ(c.control->Top(), c.top);
    EXPECT_EQ(c.control->Width(), c.width);
    EXPECT_EQ(c.control->Height(), c.height);
    EXPECT_TRUE(c.control->Enabled() && c.control->Visible());
    if (!c.font) continue;
    EXPECT_EQ(c.control->TextFont(), c.font);
    EXPECT_EQ(c.control->TextSize(), c.size);
    EXPECT_EQ(c.control->Bold(), c.bold);
    EXPECT_EQ(c.control->NativeWidget()->font().bold(), c.bold) << "as the screen shows it";
  }
  EXPECT_EQ(about->sttProgramName->NativeWidget()->font().pixelSize(), 14);
  EXPECT_LT(about->sttVersion->NativeWidget()->font().pointSizeF(),
            about->pbPrefs->NativeWidget()->font().pointSizeF())
      << "the small system font is smaller than the system font";

  for (const auto& text : {about->sttProgramName, about->sttVersion, about->sttCopyright, about->sttSupport,
                           about->sttProgramSubName}) {
    EXPECT_EQ(text->TextAlign(), 1) << text->Text() << ": centred";
    EXPECT_EQ(text->TextColor(), framework::RGB(0, 0, 0)) << text->Text();
    EXPECT_FALSE(text->Multiline()) << text->Text();
  }
  EXPECT_FALSE(about->sttCopyright->Text().empty());

  EXPECT_EQ(about->pbPrefs->Caption(), "Preferences");
  EXPECT_EQ(about->pbUpdates->Caption(), "Check for Updates");
  for (const auto& button : {about->pbPrefs, about->pbUpdates}) {
    EXPECT_FALSE(button->Default()) << button->Caption();
    EXPECT_FALSE(button->Cancel()) << button->Caption();
  }
}
