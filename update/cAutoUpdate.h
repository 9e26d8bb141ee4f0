#pragma once

#include "platform/framework/HTTPSocket.h"
#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <cstdint>

namespace framework {
class FolderItem;
class Window;
}  // namespace framework

// The update checker. It asks the update server for the product's version page, compares the version
// there with the program's, and offers a newer one; an accepted offer downloads the archive on this
// connection, shown in the progress window, which holds the checker until the transfer ends. The page
// itself is fetched on a connection of its own. Create one with New<> for each check.
class cAutoUpdate : public framework::HTTPSocket {
 public:
  void Event_ReceiveProgress(int64_t bytesReceived, int64_t totalBytes,
                             const framework::String& newData) override;
  void Event_Error(int code) override;
  void Event_DownloadComplete(const framework::String& url, int httpStatus, const framework::String& headers,
                              const framework::Ref<framework::FolderItem>& file) override;

  // One whole check: every dialog is a sheet of the window. With flag False only a newer version is
  // reported. Returns when the dialogs are over; a download the user started goes on afterwards.
  void sCheckVersion(const framework::Ref<framework::Window>& window, const framework::String& key,
                     bool flag);

  // The update server: host, or host:port. Each run starts with the build setting ORBILUX_UPDATE_HOST;
  // tests point it at a server of their own.
  static framework::String& UpdateHost();
  static framework::String VersionPageAddress(const framework::String& key);
  // Versions compare as text, character by character, not as numbers: 1.1.10 sorts before 1.1.9.
  static bool IsNewer(const framework::String& pageVersion, const framework::String& programVersion);

 protected:
  void sUpdate(const framework::Ref<framework::FolderItem>& file);
  framework::String fParseKey(const framework::String& key, const framework::String& text);

  framework::String UpdateVersion;
  framework::String UpdateURL;
  framework::String UpdateName;
  framework::String UpdateDescription;
  framework::Ref<framework::FolderItem> SaveItem;
};
