#pragma once

#include "platform/desktop/DeviceScale.h"
#include "platform/framework/Exceptions.h"
#include "platform/framework/Ref.h"

#include <chrono>
#include <functional>

namespace desktop {
class Desktop;
}

namespace pixels {
class KeptFills;
}

namespace framework {

class DockItemT;

// The framework's application object. The program derives its one application class from it and fills
// in the events; the Runtime (Runtime.h) raises them on Qt's event loop.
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

// The run's wait, clock and kept fills, held with the rest of the process-wide state (see Runtime.h).
// Waits that long, handling no events: the runtime's wait, a real one unless replaced.
void RuntimeWait(double seconds);
// Now, by the runtime's clock: the system clock unless replaced.
std::chrono::system_clock::time_point RuntimeNow();
// How long one second of a synchronous fetch's time limits lasts (see HTTPSocket::Get): a real second
// unless replaced.
std::chrono::steady_clock::duration RuntimeFetchSecond();
// Whole-picture fills kept for the pictures the framework draws.
pixels::KeptFills& RuntimeKeptFills();

}  // namespace framework
