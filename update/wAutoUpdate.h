#pragma once

#include "platform/framework/ProgressBar.h"
#include "platform/framework/PushButton.h"
#include "platform/framework/Ref.h"
#include "platform/framework/StaticText.h"
#include "platform/framework/Window.h"

class cAutoUpdate;

// The progress window of an archive download: one per program. It holds the checker whose download it
// shows for as long as it is open.
class wAutoUpdate : public framework::Window {
 public:
  void Layout() override;
  void CreateControls() override;
  void btnCancel_Action();
  // Makes the checker the window's Updater, letting go of any earlier one; a download the earlier one
  // still runs goes on (it holds its checker itself), and its events still reach the window.
  void Associate(const framework::Ref<cAutoUpdate>& updater);
  const framework::Ref<cAutoUpdate>& CurrentUpdater() const { return Updater; }
  // Whether the window shows this checker's download: it is the Updater, or there is none.
  bool Shows(const cAutoUpdate& checker) const;
  // A closed window lets go of its checker.
  void Event_Close() override;

  framework::Ref<framework::ProgressBar> pbDownload;
  framework::Ref<framework::StaticText> stTitle;
  framework::Ref<framework::StaticText> stProgress;
  framework::Ref<framework::PushButton> btnCancel;
  // An error has been shown in the title line: the window stays until the user closes it.
  bool pErrorShown = false;

 protected:
  framework::Ref<cAutoUpdate> Updater;
};

// The open progress window, or a new one, built and shown.
inline const framework::SingleInstance<class wAutoUpdate> wAutoUpdate;
