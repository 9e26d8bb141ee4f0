/*
 * Builds the about window and its two actions. Layout fixes a 360 by 389 window that cannot be
 * resized. CreateControls places the text lines, the picture and two buttons, and Event_Open
 * overwrites the placeholder texts with the program's name, sub name and version line. The
 * Preferences button shows the settings window, and the other starts an update check with this
 * window as parent. MakerLogo caches the bundled picture.
 */
#include "app/wAbout.h"

#include "app/mProgramInfo.h"
#include "app/wGeneralSettings.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/RuntimeValue.h"
#include "update/cAutoUpdate.h"

using namespace framework;

namespace {

// Neutral on purpose: the line names no company and no person.
const String kCopyright = "Copyright \u00A9 2012 the Orbilux developers";

// Applies the shared contents, font, size, weight, black colour and single-line settings to a
// text, and answers the same Ref so one assignment both adds and styles a control.
Ref<StaticText> CentredLine(const Ref<StaticText>& text, const String& contents, const String& font, int size,
                            bool bold) {
  text->Text(contents);
  text->TextAlign(1);
  text->TextFont(font);
  text->TextSize(size);
  text->Bold(bold);
  text->TextColor(RGB(0, 0, 0));
  text->Multiline(false);
  return text;
}

}  // namespace

void wAbout::Layout() {
  Title("About ...");
  Width(360);
  Height(389);
  MinWidth(360);
  MinHeight(389);
  MaxWidth(32000);
  MaxHeight(32000);
  Frame(0);
  Visible(true);
  CloseButton(true);
  Resizeable(false);
  MaximizeButton(false);
  MinimizeButton(false);
}

void wAbout::CreateControls() {
  sttProgramName = CentredLine(AddControl<StaticText>(20, 169, 320, 20), "Name", "System", 14, true);
  sttVersion = CentredLine(AddControl<StaticText>(20, 222, 320, 20), "Version", "SmallSystem", 0, false);
  Separator1 = AddControl<Separator>(0, 278, 360, 4);
  sttCopyright = CentredLine(AddControl<StaticText>(20, 246, 320, 20), kCopyright, "SmallSystem", 0, false);
  sttSupport =
      CentredLine(AddControl<StaticText>(20, 294, 320, 20), ORBILUX_SUPPORT_ADDRESS, "SmallSystem", 0, false);
  ImageWell1 = AddControl<ImageWell>(76, 14, 209, 145);
  ImageWell1->Image(MakerLogo());
  sttProgramSubName =
      CentredLine(AddControl<StaticText>(20, 195, 320, 20), "SubName", "SmallSystem", 0, true);

  pbPrefs = AddControl<PushButton>(20, 349, 154, 20);
  pbPrefs->Caption("Preferences");
  pbPrefs->TextFont("System");
  pbPrefs->TextSize(0);
  pbPrefs->Action = [this] { pbPrefs_Action(); };

  pbUpdates = AddControl<PushButton>(186, 349, 154, 20);
  pbUpdates->Caption("Check for Updates");
  pbUpdates->TextFont("System");
  pbUpdates->TextSize(0);
  pbUpdates->Action = [this] { pbUpdates_Action(); };
}

void wAbout::Event_Open() {
  sttProgramName->Text(mProgramInfo::pProgramName);
  sttProgramSubName->Text(mProgramInfo::pSubName);
  // The version line reads as the version, the platform name and the build, joined by " - ".
  sttVersion->Text(mProgramInfo::pProgramVersion + " - " + "Linux" + " - " + mProgramInfo::pProgramBuild);
}

void wAbout::pbPrefs_Action() { wGeneralSettings->Show(); }

void wAbout::pbUpdates_Action() {
  Ref<cAutoUpdate> checker = New<cAutoUpdate>();
  // This window, as its accessor answers it.
  checker->sCheckVersion(::wAbout(), "orbilux", true);
}

Ref<Picture> MakerLogo() {
  static RuntimeValue<Ref<Picture>> cache;
  // The test is on the cached value, so a nil from either step is not remembered and the next call
  // tries again.
  if (!*cache) {
    if (Ref<FolderItem> resources = SpecialFolder::Resources())
      cache = resources->Child("quorvane_smaller.jpg")->OpenAsPicture();
  }
  return cache;
}
