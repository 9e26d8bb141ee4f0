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
  window->Associate(Ref<cAutoUpdate>(std::static_pointer_cast<cAutoUpdate>(shared_from_this())));
  window->stTitle->Text(UpdateName);
  Get(UpdateURL, file);
  // Files carry no type and creator codes on this platform, so marking the archive as "Zip" has
  // nothing to set.
}

void cAutoUpdate::Event_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes, const String&) {
  // The bar counts in 32-bit steps: a transfer past 2 GiB is shown in KiB on it.
  const int64_t unit = totalBytes > INT32_MAX || bytesReceived > INT32_MAX ? 1024 : 1;
  wAutoUpdate()->pbDownload->Maximum(static_cast<int>(totalBytes / unit));
  wAutoUpdate()->pbDownload->Value(static_cast<int>(bytesReceived / unit));
  wAutoUpdate()->stProgress->Text(Str(Round(static_cast<double>(bytesReceived) / 1048576 * 100) / 100) +
                                  "MB of " +
                                  Str(Round(static_cast<double>(totalBytes) / 1048576 * 100) / 100) + " MB");
}

void cAutoUpdate::Event_Error(int code) {
  wAutoUpdate()->stTitle->Text("ERROR: " + Str(static_cast<int32_t>(code)));
}

void cAutoUpdate::Event_DownloadComplete(const String&, int, const String&, const Ref<FolderItem>&) {
  wAutoUpdate()->Close();
}
