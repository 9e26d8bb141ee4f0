#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/TempHome.h"
#include "tests/support/XUser.h"
#include "tests/support/XvfbServer.h"

#include <filesystem>
#include <memory>
#include <string>

namespace e2e {

// The real orbilux on a private Xvfb with a tray (trayer), a fresh HOME, and an XUser that plays the
// user. Start() launches the program; the destructor ends everything it started.
class RunningProgram {
 public:
  struct Session {
    int width = 1280;
    int height = 800;
    bool tray = true;            // a tray (trayer) before the program starts
    bool windowManager = false;  // openbox, running before the program starts
  };
  explicit RunningProgram(int width = 1280, int height = 800);
  explicit RunningProgram(const Session& session);
  ~RunningProgram();
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  // A reparenting window manager (openbox) for ordinary windows, as on a user's desktop; returns once it
  // manages the screen.
  void StartWindowManager();
  // Starts the program; again after it has ended, with the same HOME.
  void Start();
  // The same with another build of the program (the update tests' orbilux_e2e).
  void Start(const std::filesystem::path& binary);
  // Stores general settings of a first start that open no control panel and check for no update, so
  // that only the overlays are on the screen.
  void KeepWindowsAway();
  // The desktop's scale as desktops set it for X programs, in the resources on the root window (what
  // `xrdb -merge` does): Xft.dpi, from which Qt programs take their scale (192 is scale 2). For programs
  // started afterwards.
  void SetXftDpi(int dpi);
  void StartTray();                     // a tray that comes up now; returns once it is up
  bool Running();                       // still alive
  int Stop();                           // SIGTERM, then its exit status (or -signal)
  int EndWith(int signal);              // the same with another signal
  std::string Output();                 // what it wrote to stdout and stderr
  std::string MemoryMap();              // the files it has mapped into memory now (/proc/PID/maps)
  void KillDisplay() { xvfb_.Kill(); }  // the X server goes away at once, as in a crash

  testing_support::TempHome& Home() { return home_; }
  testing_support::XUser& X() { return *x_; }
  std::filesystem::path GeneralSettings() const { return home_.Config() / "OrbiluxGeneralSettings.ini"; }

 private:
  testing_support::TempHome home_;
  testing_support::XvfbServer xvfb_;
  std::unique_ptr<testing_support::XUser> x_;
  testing_support::ChildProcess tray_;
  testing_support::ChildProcess windowManager_;
  testing_support::ChildProcess program_;
  bool started_ = false;  // a program was started before
  std::filesystem::path log_;
};

}  // namespace e2e
