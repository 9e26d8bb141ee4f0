#include "platform/framework/Application.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/DockItem.h"

#include <QApplication>

#include <iostream>

namespace framework {
namespace {

struct RuntimeState {
  desktop::Desktop* desktop = nullptr;
  Ref<Application> app;
  bool startupRunning = false;
  int eventDepth = 0;
  bool quitRequested = false;
  int exitCode = 0;
};

RuntimeState& State() {
  static RuntimeState state;
  return state;
}

// Thrown by Quit inside an event to end it; caught only by RaiseEvent. Not a std::exception, so that no
// handler for errors mistakes it for one.
struct EndOfEvent {};

void RequestQuit(int exitCode) {
  State().quitRequested = true;
  State().exitCode = exitCode;
  QCoreApplication::exit(exitCode);
}

void DefaultHandling(const RuntimeException& error) {
  std::cerr << error.ClassName() << ": " << error.Message() << std::endl;
  if (State().startupRunning) RequestQuit(1);
}

void HandleEscaped(RuntimeException& error) {
  bool handled = false;
  if (Ref<Application> app = State().app) {
    try {
      handled = app->Event_UnhandledException(error);
    } catch (RuntimeException& nested) {
      DefaultHandling(nested);
      return;
    }
  }
  if (!handled) DefaultHandling(error);
}

}  // namespace

Application::Application() = default;
Application::~Application() = default;

bool Application::Event_UnhandledException(RuntimeException&) { return false; }

Ref<DockItemT> Application::DockItem() {
  if (!dockItem_) dockItem_ = New<DockItemT>();
  return dockItem_;
}

Ref<Application> RegisteredApplication() { return State().app; }

void Quit(int exitCode) {
  RequestQuit(exitCode);
  if (State().eventDepth > 0) throw EndOfEvent{};
}

void RaiseEvent(const std::function<void()>& handler) {
  struct Depth {
    Depth() { ++State().eventDepth; }
    ~Depth() { --State().eventDepth; }
  };
  try {
    Depth depth;
    handler();
  } catch (EndOfEvent&) {
  } catch (RuntimeException& error) {
    HandleEscaped(error);
  } catch (std::exception& error) {
    RuntimeException wrapped(error.what());
    HandleEscaped(wrapped);
  }
}

desktop::Desktop& CurrentDesktop() {
  if (!State().desktop) throw NilObjectException("no desktop");
  return *State().desktop;
}

Runtime::Runtime(desktop::Desktop& desktop) {
  State() = RuntimeState{};
  State().desktop = &desktop;
}

Runtime::~Runtime() { State() = RuntimeState{}; }

bool Runtime::Start(Ref<Application> app) {
  State().app = app;
  State().startupRunning = true;
  RaiseEvent([&] { app->Event_Open(); });
  State().startupRunning = false;
  return !State().quitRequested;
}

int Runtime::Run(Ref<Application> app) {
  if (!Start(app)) return State().exitCode;
  const int code = QApplication::exec();
  return State().quitRequested ? State().exitCode : code;
}

bool Runtime::QuitRequested() const { return State().quitRequested; }
int Runtime::ExitCode() const { return State().exitCode; }

}  // namespace framework
