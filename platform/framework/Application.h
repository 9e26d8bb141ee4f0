#pragma once

#include "platform/desktop/DeviceScale.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/ListenerFanOut.h"
#include "platform/framework/Ref.h"

#include <chrono>
#include <cstdint>
#include <functional>

namespace desktop {
class Desktop;
class HotkeyListener;
class PointerListener;
}  // namespace desktop

namespace kit::pixels {
class KeptFills;
}

namespace framework {

class DockItemT;

// The framework's application object. The program derives its one application class from it and fills
// in the events; the Runtime raises them on Qt's event loop.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Events: optional hooks, raised through RaiseEvent.
  virtual void Event_Open() {}
  // Answer True when the exception was handled; False lets the framework's default handling follow.
  virtual bool Event_UnhandledException(RuntimeException& error);

  // The application's icon in the dock; on this platform the icon that every window shows.
  Ref<DockItemT> DockItem();

 private:
  Ref<DockItemT> dockItem_;
};

// The registered application object, or nil before one is registered.
Ref<Application> RegisteredApplication();

// Asks the framework to end the program with this exit code: the open windows close (each raising
// Close), the event loop ends (or, during start-up, is never entered) and the program exits. Called from
// an event, it also ends that event there: nothing after the call runs (start-up registers no hotkeys
// after a failed status item, say).
void Quit(int exitCode = 0);
// Whether a quit was asked for: true already while Quit closes the windows, so that what their Close
// events do can tell the program's end from an ordinary close.
bool Quitting();

// Every event the framework raises into program code goes through here: an exception that escapes is
// handed to the application's UnhandledException event, and when that answers False the class and
// message go to standard error and, during start-up, the program quits with exit code 1.
void RaiseEvent(const std::function<void()>& handler);

// The desktop the framework and the kit run on.
desktop::Desktop& CurrentDesktop();
// Its scale: how many device pixels each of the program's pixels spans; 1 without a desktop.
desktop::DeviceScale DesktopScale();

// What the framework and the kit keep for the whole process, all of it held by the runtime (see Runtime).
// Every object that watches the pointer, and every object that hears hotkey presses, through the one
// listener the desktop reports to; the listener is handed to the desktop whenever one starts, since the
// desktop may have been replaced meanwhile.
ListenerFanOut<desktop::PointerListener>& PointerListeners();
desktop::PointerListener& PointerFanOut();
ListenerFanOut<desktop::HotkeyListener>& HotkeyListeners();
desktop::HotkeyListener& HotkeyFanOut();
// Hears of each registered combination the desktop can no longer hold, once, with its hotkey id.
void SetHotkeyLostHandler(std::function<void(int32_t id)> handler);
// The signature each hotkey id was registered with, which its presses report (0 for an unknown id).
void RememberHotkeySignature(int32_t id, int32_t signature);
int32_t HotkeySignature(int32_t id);
// Waits that long, handling no events: the runtime's wait, a real one unless replaced.
void RuntimeWait(double seconds);
// Now, by the runtime's clock: the system clock unless replaced.
std::chrono::system_clock::time_point RuntimeNow();
// How long one second of a synchronous fetch's time limits lasts (see HTTPSocket::Get): a real second
// unless replaced.
std::chrono::steady_clock::duration RuntimeFetchSecond();
// Whole-picture fills kept for the pictures the framework draws.
kit::pixels::KeptFills& RuntimeKeptFills();

// Owns the run of one application object on one desktop, and the process-wide state of the framework
// and the kit: the application object and the quit request, the pointer and hotkey fan-outs, the wait,
// the clock, the fetch's second and the kept fills. Each starts afresh with a runtime and is put back
// when it ends, so that one test's listeners, wait or clock never reach the next. (The dialog presenter
// is the one exception: it belongs to whoever installs it, for that one's lifetime; see
// SetDialogPresenter.) Without a runtime the same state is there with its defaults. Qt's QApplication
// must exist before it.
class Runtime {
 public:
  explicit Runtime(desktop::Desktop& desktop);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Tests and benchmarks replace the wait (a recording one, or none: the tenth of a second the magnifier
  // gives the screen is no work of the program's) and the clock (names made from the date are known in
  // advance). An empty function puts the real one back.
  using Wait = std::function<void(double seconds)>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  void SetWait(Wait wait);
  void SetClock(Clock clock);
  // Tests shorten the time limits of a synchronous fetch (the caller's silence allowance and the whole
  // allowance): both count seconds of this length, so that a silent server costs a test a fraction of a
  // second while the limits keep their proportions. Zero puts the real second back.
  void SetFetchSecond(std::chrono::steady_clock::duration second);

  // Registers the application object and raises its Open event. Answers whether the program may go on
  // into the event loop (False once a quit was asked for).
  bool Start(Ref<Application> app);
  // Start, then Qt's event loop; answers the exit code. Throughout, SIGTERM, SIGINT and SIGHUP end the
  // program as Quit does, with exit code 0: the windows close first (each keeping what it keeps on
  // close), on the event loop, once start-up or the event at hand lets it run.
  int Run(Ref<Application> app);

  bool QuitRequested() const;
  int ExitCode() const;
};

}  // namespace framework
