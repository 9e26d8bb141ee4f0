/*
 * Builds the fixed-size download progress window and holds the checker whose download it shows.
 * Associate replaces that checker, Shows compares it by address, and both Cancel and closing the
 * window let it go.
 */
#include "update/wAutoUpdate.h"

#include "update/cAutoUpdate.h"

using namespace framework;

void wAutoUpdate::Layout() {
  Title("Downloading ...");
  Width(400);
  Height(160);
  Resizeable(false);
  Frame(8);
  CloseButton(true);
  MinimizeButton(true);
  MaximizeButton(false);
  Visible(true);
}

void wAutoUpdate::CreateControls() {
  pbDownload = AddControl<ProgressBar>(20, 70, 360, 20);
  pbDownload->Name = "pbDownload";
  pbDownload->Maximum(100);
  pbDownload->Value(0);

  stTitle = AddControl<StaticText>(20, 38, 360, 20);
  stTitle->Name = "stTitle";
  stTitle->TextFont("System");
  stTitle->TextSize(0);
  stTitle->Bold(true);

  stProgress = AddControl<StaticText>(20, 92, 360, 20);
  stProgress->Name = "stProgress";
  stProgress->TextFont("System");
  stProgress->TextSize(10);

  btnCancel = AddControl<PushButton>(300, 124, 80, 20);
  btnCancel->Name = "btnCancel";
  btnCancel->Caption("Cancel");
  btnCancel->TextFont("System");
  btnCancel->TextSize(0);
  btnCancel->Action = [this] { btnCancel_Action(); };
}

void wAutoUpdate::btnCancel_Action() {
  // The checker's connection is closed before the window; the window's Event_Close then clears
  // Updater.
  if (Updater) Updater->Close();
  Close();
}

void wAutoUpdate::Associate(const Ref<cAutoUpdate>& updater) { Updater = updater; }

// An empty Updater counts as showing any checker, so a download that finishes after the window has
// let go may still close the window.
bool wAutoUpdate::Shows(const cAutoUpdate& checker) const { return !Updater || Updater.get() == &checker; }

void wAutoUpdate::Event_Close() { Updater = nullptr; }
