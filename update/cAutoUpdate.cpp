#include "update/cAutoUpdate.h"

#include "app/mCodeBaseStd.h"
#include "app/mProgramInfo.h"
#include "app/wMain.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/MessageDialog.h"
#include "platform/framework/RuntimeValue.h"
#include "platform/framework/SaveAsDialog.h"
#include "platform/framework/Window.h"
#include "update/wAutoUpdate.h"

#include <algorithm>
#include <cstdint>

using namespace framework;

String& cAutoUpdate::UpdateHost() {
  static RuntimeValue<String> host{ORBILUX_UPDATE_HOST};
  return host;
}

String cAutoUpdate::VersionPageAddress(const String& key) {
  return "http://" + UpdateHost() + "/autoupdate/" + key + ".html";
}

bool cAutoUpdate::IsNewer(const String& pageVersion, const String& programVersion) {
  return TextCompare(pageVersion, programVersion) > 0;
}

String cAutoUpdate::fParseKey(const String& key, const String& text) {
  // The page holds its values as the settings files do, and is read by the same rule.
  return mCodeBaseStd::fParseXMLTypeFile(text, key);
}

void cAutoUpdate::sCheckVersion(const Ref<Window>& window, const String& key, bool flag) {
  Ref<HTTPSocket> pageSocket = New<HTTPSocket>();
  const String page = pageSocket->Get(VersionPageAddress(key), 5);
  UpdateVersion = fParseKey("version", page);

  if (UpdateVersion.empty()) {
    if (flag) {
      MessageDialog dialog;
      dialog.Icon = 2;
      dialog.ActionButton->Caption = "Close";
      dialog.CancelButton->Visible = false;
      dialog.Message = "Version Download for " + Uppercase(key) + EndOfLine + "Currently Unavailable ...";
      dialog.ShowModalWithin(window);
    }
  } else if (IsNewer(UpdateVersion, mProgramInfo::pProgramVersion)) {
    UpdateURL = fParseKey("url", page);
    UpdateName = fParseKey("name", page);
    UpdateDescription = fParseKey("description", page);
    MessageDialog dialog;
    dialog.Icon = 2;
    dialog.ActionButton->Caption = "Download Now";
    dialog.CancelButton->Visible = true;
    dialog.CancelButton->Caption = "Cancel";
    dialog.Message = "Version Available: " + UpdateVersion;
    dialog.Explanation =
        UpdateName + EndOfLine + "Version:" + " " + UpdateVersion + EndOfLine + EndOfLine + UpdateDescription;
    if (dialog.ShowModalWithin(window) == dialog.ActionButton) {
      SaveAsDialog save;
      save.InitialDirectory = SpecialFolder::Desktop();
      save.PromptText = "Select Save Location";
      save.SuggestedFileName = key + ".zip";
      SaveItem = save.ShowModalWithin(window);
      if (SaveItem) sUpdate(SaveItem);
    }
  } else if (flag) {
    MessageDialog dialog;
    dialog.Icon = 2;
    dialog.ActionButton->Caption = "Close";
    dialog.CancelButton->Visible = false;
    dialog.Message =
        "Version Download for " + Uppercase(key) + EndOfLine + "You Currently Have the Latest Version ...";
    dialog.Explanation = "Please Try Later ...";
    dialog.ShowModalWithin(window);
  }

  // Every check ends with the control panel closed, which saves its place; pShowCP is left alone.
  wMain()->Close();
  pageSocket->Close();
}

void cAutoUpdate::sUpdate(const Ref<FolderItem>& file) {
  Ref<class wAutoUpdate> window = wAutoUpdate();
  // A download still under way goes on beside this one, unless it writes into the very file the user
  // has just chosen to replace: two downloads would mix their bytes in it, so the earlier one ends.
  if (const Ref<cAutoUpdate> earlier = window->CurrentUpdater();
      earlier && earlier->SaveItem && file && earlier->SaveItem->Path() == file->Path())
    earlier->Close();
  window->Associate(Ref<cAutoUpdate>(std::static_pointer_cast<cAutoUpdate>(shared_from_this())));
  window->stTitle->Text(UpdateName);
  window->pErrorShown = false;
  Get(UpdateURL, file);
  // Files carry no type and creator codes on this platform, so marking the archive as "Zip" has
  // nothing to set.
}

void cAutoUpdate::Event_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const String&) {
  // The bar counts in 32-bit steps: beyond them, both amounts are halved as often as it takes, so that
  // any length a server announces keeps its proportion on the bar.
  int64_t bar = std::max<int64_t>(0, bytesReceived), barMaximum = std::max<int64_t>(0, totalBytes);
  while (bar > INT32_MAX || barMaximum > INT32_MAX) {
    bar /= 2;
    barMaximum /= 2;
  }
  wAutoUpdate()->pbDownload->Maximum(static_cast<int>(barMaximum));
  wAutoUpdate()->pbDownload->Value(static_cast<int>(bar));
  wAutoUpdate()->stProgress->Text(Str(Round(static_cast<double>(bytesReceived) / 1048576 * 100) / 100) +
                                  "MB of " +
                                  Str(Round(static_cast<double>(totalBytes) / 1048576 * 100) / 100) + " MB");
}

void cAutoUpdate::Event_Error(int code) {
  Ref<class wAutoUpdate> window = wAutoUpdate();
  window->stTitle->Text("ERROR: " + Str(static_cast<int32_t>(code)));
  window->pErrorShown = true;
}

// While a later download shows in the window, the end of an earlier one leaves the window to it; and an
// error in the window stays until the user closes it.
void cAutoUpdate::Event_DownloadComplete(const String&, int, const String&, const Ref<FolderItem>&) {
  Ref<class wAutoUpdate> window = wAutoUpdate();
  if (window->Shows(*this) && !window->pErrorShown) window->Close();
}
