#include "platform/framework/Runtime.h"

#include "platform/desktop/Desktop.h"

#include "platform/framework/Application.h"
#include "platform/framework/DialogPresenter.h"
#include "platform/framework/QuitSignals.h"
#include "platform/framework/RuntimeValue.h"
#include "platform/framework/Window.h"
#include "platform/pixels/KeptFills.h"

#include <QApplication>

#include <chrono>
#include <iostream>
#include <thread>

namespace framework {
namespace {

// The run: what the framework keeps of the application object and its end.
struct RunState {
  desktop::Desktop* desktop = nullptr;
  Ref<Application> app;
  bool startupRunning = false;
  int eventDepth = 0;
  bool quitting = false;
  bool quitRequested = false;
  int exitCode = 0;
  Runtime::Wait wait;
  Runtime::Clock clock;
  std::chrono::steady_clock::duration fetchSecond = std::chrono::seconds(1);
};

RuntimeValue<RunState> gRun;
RuntimeValue<pixels::KeptFills> gKeptFills;
// Not a runtime value: see SetDialogPresenter.
DialogPresenter* gPresenter = nullptr;

RunState& State() { return gRun; }

void Sleep(double seconds) {
  // sleep_until against a steady clock: a signal that cuts a sleep short does not shorten the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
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

Ref<Application> RegisteredApplication() { return State().app; }

void Quit(int exitCode) {
  State().quitting = true;
  // Open windows close first, so that what their Close events keep (the control panel's place) is kept.
  Window::CloseAll();
  RequestQuit(exitCode);
  if (State().eventDepth > 0) throw EndOfEvent{};
}

bool Quitting() { return State().quitting || State().quitRequested; }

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

desktop::DeviceScale DesktopScale() {
  return State().desktop ? State().desktop->scale() : desktop::DeviceScale{};
}

void RuntimeWait(double seconds) {
  if (State().wait) {
    State().wait(seconds);
  } else {
    Sleep(seconds);
  }
}

std::chrono::steady_clock::duration RuntimeFetchSecond() { return State().fetchSecond; }

std::chrono::system_clock::time_point RuntimeNow() {
  return State().clock ? State().clock() : std::chrono::system_clock::now();
}

pixels::KeptFills& RuntimeKeptFills() { return gKeptFills; }

DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) {
  DialogPresenter* const previous = gPresenter;
  gPresenter = presenter;
  return previous;
}

DialogPresenter& CurrentDialogPresenter() { return gPresenter ? *gPresenter : QtDialogs(); }

Runtime::Runtime(desktop::Desktop& desktop) {
  RuntimeStatePart::PutAllBack();
  State().desktop = &desktop;
}

Runtime::~Runtime() {
  // The windows go without their Close events, and are told so before their list is put back.
  Window::ForgetAll();
  RuntimeStatePart::PutAllBack();
  // Widgets of windows that are gone go now, while Qt is still there to take them.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Runtime::SetWait(Wait wait) { State().wait = std::move(wait); }
void Runtime::SetClock(Clock clock) { State().clock = std::move(clock); }

void Runtime::SetFetchSecond(std::chrono::steady_clock::duration second) {
  State().fetchSecond = second > second.zero() ? second : std::chrono::seconds(1);
}

bool Runtime::Start(Ref<Application> app) {
  State().app = app;
  State().startupRunning = true;
  RaiseEvent([&] { app->Event_Open(); });
  State().startupRunning = false;
  return !State().quitRequested;
}

int Runtime::Run(Ref<Application> app) {
  // A second signal while the windows close finds the quit under way.
  const QuitSignals quitSignals([](int) {
    RaiseEvent([] {
      if (!Quitting()) Quit(0);
    });
  });
  if (!Start(app)) return State().exitCode;
  const int code = QApplication::exec();
  return State().quitRequested ? State().exitCode : code;
}

bool Runtime::QuitRequested() const { return State().quitRequested; }
int Runtime::ExitCode() const { return State().exitCode; }

}  // namespace framework
