// The about window as laid out: its frame, its buttons, and where each control stands in which font.
#include "app/wAbout.h"
#include "platform/framework/Color.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WindowLayout.h"

#include <QWidget>

#include <gtest/gtest.h>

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
  EXPECT_EQ(about->Title(), "About ...");
  testing_support::ExpectFixedFrameWithoutMenuBar(
      *about,
      {.width = 360, .height = 389, .dialog = false, .close = true, .minimise = false, .maximise = false});
  EXPECT_EQ(about->MinWidth(), 360);
  EXPECT_EQ(about->MinHeight(), 389);
  EXPECT_EQ(about->MaxWidth(), 32000);
  EXPECT_EQ(about->MaxHeight(), 32000);
}

TEST_F(AboutWindowTest, ControlsStandInTheirPlacesTopToBottomInTheirFonts) {
  auto about = wAbout();
  testing_support::ExpectControlsAt(
      *about, {
                  {about->sttProgramName.get(), 20, 169, 320, 20, "System", 14, true},
                  {about->sttVersion.get(), 20, 222, 320, 20, "SmallSystem"},
                  {about->Separator1.get(), 0, 278, 360, 4},
                  {about->sttCopyright.get(), 20, 246, 320, 20, "SmallSystem"},
                  {about->sttSupport.get(), 20, 294, 320, 20, "SmallSystem"},
                  {about->ImageWell1.get(), 76, 14, 209, 145},
                  {about->sttProgramSubName.get(), 20, 195, 320, 20, "SmallSystem", 0, true},
                  {about->pbPrefs.get(), 20, 349, 154, 20, "System"},
                  {about->pbUpdates.get(), 186, 349, 154, 20, "System"},
              });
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
