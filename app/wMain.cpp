#include "app/wMain.h"

#include "app/MenuBar1.h"
#include "app/Orbilux.h"
#include "app/ShownGeometry.h"
#include "app/mCodeBaseGlv.h"
#include "app/mScreenSettings.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Screen.h"

using namespace framework;

void wMain::Layout() {
  MenuBar(MenuBar1());
  Title("Orbilux");
  Width(365);
  Height(168);
  MinWidth(365);
  MinHeight(168);
  MaxWidth(32000);
  MaxHeight(32000);
  Frame(0);
  Visible(true);
  CloseButton(false);
  Resizeable(true);
  MaximizeButton(false);
  MinimizeButton(false);
}

void wMain::CreateControls() {
  Rectangle1 = AddControl<Rectangle>(20, 14, 135, 134);
  Rectangle1->BorderWidth(1);
  Rectangle1->FillColor(RGB(255, 255, 255));
  Rectangle1->TopLeftColor(RGB(0, 0, 0));
  Rectangle1->BottomRightColor(RGB(0, 0, 0));

  Canvas1 = AddControl<Canvas>(22, 16, 127, 126);
  Canvas1->Backdrop(ProductLogo());
  Canvas1->EraseBackground(true);
  Canvas1->AcceptFocus(false);

  slideMagSize = AddControl<Slider>(195, 48, 150, 16);
  slideMagSize->Minimum(200);
  slideMagSize->Maximum(800);
  slideMagSize->Value(300);
  slideMagSize->LineStep(1);
  slideMagSize->PageStep(20);
  slideMagSize->LiveScroll(true);
  slideMagSize->TabStop(false);
  slideMagSize->ValueChanged = [this] { slideMagSize_ValueChanged(); };

  StaticText1 = AddControl<StaticText>(195, 16, 161, 20);
  StaticText1->Text("Magnification Circle Size");
  StaticText1->TextFont("Verdana");
  StaticText1->TextSize(12);
  StaticText1->TextAlign(0);
  StaticText1->TextColor(RGB(0, 0, 0));
  StaticText1->Multiline(false);
  StaticText1->TabIndex(1);
}

void wMain::slideMagSize_ValueChanged() { mCodeBaseGlv::pZoomSize = slideMagSize->Value(); }

void wMain::Event_Open() {
  sGetScreenSettings();
  sSetupWindow();
}

void wMain::Event_Close() { sSetScreenSettings(); }

bool wMain::Event_CancelClose() {
  // The panel has no close button, but a window manager can close it anyway (Alt+F4, a taskbar menu).
  // That counts as hiding it with the status menu's toggle: the next "Show / Hide" shows it again.
  App()->pShowCP = false;
  return false;
}

void wMain::sSetupWindow() { slideMagSize->Value(mCodeBaseGlv::pZoomSize); }

void wMain::sGetScreenSettings() {
  using ShownGeometry::kLeftMargin;
  using ShownGeometry::kTopMargin;
  ShownGeometry::Box stored;
  const double h = Val(mScreenSettings::pWinHeight);
  stored.height = h < MinHeight() ? MinHeight() : ToInt32(h);
  const double w = Val(mScreenSettings::pWinWidth);
  stored.width = w < MinWidth() ? MinWidth() : ToInt32(w);
  // Small positions are pulled clear of the screen's top-left corner; negative ones (a panel dragged
  // partly off the screen) are kept.
  const double l = Val(mScreenSettings::pWinLeft);
  stored.left = l >= 0 && l < kLeftMargin ? kLeftMargin : ToInt32(l);
  const double t = Val(mScreenSettings::pWinTop);
  stored.top = t >= 0 && t < kTopMargin ? kTopMargin : ToInt32(t);
  // A file written on a larger or a second monitor, or by hand, would put the panel out of reach, or
  // make it larger than any screen (a window that takes gigabytes to paint, and that Quit stores again).
  const Ref<ScreenT> screen = Screen(0);
  const ShownGeometry::Box shown =
      screen ? ShownGeometry::OnMainScreen(stored, screen->Width(), screen->Height(), MinWidth(), MinHeight())
             : stored;
  Height(shown.height);
  Width(shown.width);
  Left(shown.left);
  Top(shown.top);
}

void wMain::sSetScreenSettings() { mScreenSettings::SavePrefs(); }

Ref<Picture> ProductLogo() {
  static RuntimeValue<Ref<Picture>> cache;
  if (!*cache) {
    if (Ref<FolderItem> resources = SpecialFolder::Resources())
      cache = resources->Child("Orbilux.jpg")->OpenAsPicture();
  }
  return cache;
}
