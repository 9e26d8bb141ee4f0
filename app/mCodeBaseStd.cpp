#include "app/mCodeBaseStd.h"

#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "app/wMain.h"
#include "platform/framework/DockItem.h"
#include "platform/framework/MessageDialog.h"
#include "platform/framework/Screen.h"

using namespace framework;

namespace mCodeBaseStd {

void sGetMainScreenResolution() {
  mCodeBaseGlv::pMainScreenHeight = Screen(0)->Height();
  mCodeBaseGlv::pMainScreenWidth = Screen(0)->Width();
}

void sDisplayWarningMessage(const String& text) {
  sDrawCautionIconDock();
  MessageDialog dialog;
  dialog.Icon = 1;
  dialog.Message = "Orbilux  WARNING:";
  dialog.Explanation = text;
  dialog.ShowModal();
  sResetDockIcon();
}

void sDrawCautionIconDock() {
  auto dock = App()->DockItem();
  dock->Graphics()->DrawCautionIcon(15, 16);
  dock->UpdateNow();
}

void sResetDockIcon() {
  auto dock = App()->DockItem();
  dock->ResetIcon();
  dock->UpdateNow();
}

String fParseXMLTypeFile(const String& text, const String& tag) {
  const int open = InStr(text, "<" + tag + ">");
  const int close = InStr(text, "</" + tag + ">");
  // A missing tag, or a closing tag before the opening one, is an element that is not there.
  if (open == 0 || close == 0) return "";
  const int start = open + Len(tag) + 2;
  if (close < start) return "";
  return Mid(text, start, close - start);
}

void sControlPanel() {
  if (!App()->pShowCP) {
    App()->pShowCP = true;
    wMain()->Show();
  } else {
    App()->pShowCP = false;
    // With no panel open, one is made and closed at once; its close saves the geometry again.
    wMain()->Close();
  }
}

}  // namespace mCodeBaseStd
