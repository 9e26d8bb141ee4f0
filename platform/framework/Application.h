#pragma once

#include "platform/framework/Exceptions.h"
#include "platform/framework/Ref.h"

#include <functional>

namespace desktop {
class Desktop;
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

// Asks the framework to end the program with this exit code: the event loop ends (or, during start-up,
// is never entered) and the program exits. Called from an event, it also ends that event there: nothing
// after the call runs (start-up registers no hotkeys after a failed status item, say).
void Quit(int exitCode = 0);

// Every event the framework raises into program code goes through here: an exception that escapes is
// handed to the application's UnhandledException event, and when that answers False the class and
// message go to standard error and, during start-up, the program quits with exit code 1.
void RaiseEvent(const std::function<void()>& handler);

// The desktop the framework and the kit run on.
desktop::Desktop& CurrentDesktop();

// Owns the run of one application object on one desktop. Qt's QApplication must exist before it.
class Runtime {
 public:
  explicit Runtime(desktop::Desktop& desktop);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Registers the application object and raises its Open event. Answers whether the program may go on
  // into the event loop (False once a quit was asked for).
  bool Start(Ref<Application> app);
  // Start, then Qt's event loop; answers the exit code.
  int Run(Ref<Application> app);

  bool QuitRequested() const;
  int ExitCode() const;
};

}  // namespace framework
