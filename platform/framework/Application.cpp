/*
 * Keeps the process's one runtime state and routes every call into program code through
 * RaiseEvent. State() holds a single RuntimeState whose contents a Runtime resets when it is built
 * and when it is destroyed. Start raises Event_Open with startupRunning set, and Run then enters
 * Qt's loop only if no quit was asked for. An exception escaping a handler goes first to the
 * application's UnhandledException event, then to default handling. Quit throws EndOfEvent, which
 * only RaiseEvent catches, to cut the current event short.
 */
#include "platform/framework/Application.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/DialogPresenter.h"
#include "platform/framework/DockItem.h"
#include "platform/framework/QuitSignals.h"
#include "platform/framework/Window.h"
#include "platform/kit/pixels/KeptFills.h"

#include <QApplication>

#include <chrono>
#include <iostream>
#include <map>
#include <thread>

namespace framework {
namespace {

// The one pointer listener the desktop holds; it forwards each call to every listener registered
// in the fan-out.
class PointerFanOutListener : public desktop::PointerListener {
 public:
  ListenerFanOut<desktop::PointerListener> listeners;
  void pointerMoved(double x, double y, bool buttonHeld) override {
    listeners.ForEach([&](desktop::PointerListener& l) { l.pointerMoved(x, y, buttonHeld); });
  }
  void buttonReleased(double x, double y, int button) override {
    listeners.ForEach([&](desktop::PointerListener& l) { l.buttonReleased(x, y, button); });
  }
};

class HotkeyFanOutListener : public desktop::HotkeyListener {
 public:
  ListenerFanOut<desktop::HotkeyListener> listeners;
  std::function<void(int32_t)> lostHandler;
  void hotkeyPressed(int id) override {
    listeners.ForEach([&](desktop::HotkeyListener& l) { l.hotkeyPressed(id); });
  }
  // A lost hotkey goes to the single lost handler, not to the listeners, and is raised as an event
  // so that what it throws is handled.
  void hotkeyLost(int id) override {
    if (!lostHandler) return;
    const std::function<void(int32_t)> handler = lostHandler;  // the handler may replace itself
    RaiseEvent([&] { handler(id); });
  }
};

// The process's one state. Its parts keep their addresses for the life of the process (the desktop holds
// the fan-outs); a runtime puts their contents back to the defaults when it starts and when it ends.
struct RuntimeState {
  desktop::Desktop* desktop = nullptr;
  Ref<Application> app;
  bool startupRunning = false;
  int eventDepth = 0;
  bool quitting = false;
  bool quitRequested = false;
  int exitCode = 0;
  PointerFanOutListener pointer;
  HotkeyFanOutListener hotkeys;
  // Hotkey id to signature; a second RememberHotkeySignature for the same id overwrites the first.
  std::map<int32_t, int32_t> hotkeySignatures;
  Runtime::Wait wait;
  Runtime::Clock clock;
  std::chrono::steady_clock::duration fetchSecond = std::chrono::seconds(1);
  kit::pixels::KeptFills keptFills;
  DialogPresenter* presenter = nullptr;  // not reset: see SetDialogPresenter

  // presenter is left alone, so a presenter set before a Runtime is built survives its reset.
  void reset() {
    desktop = nullptr;
    app = nullptr;
    startupRunning = false;
    eventDepth = 0;
    quitting = false;
    quitRequested = false;
    exitCode = 0;
    pointer.listeners.Clear();
    hotkeys.listeners.Clear();
    hotkeys.lostHandler = nullptr;
    hotkeySignatures.clear();
    wait = nullptr;
    clock = nullptr;
    fetchSecond = std::chrono::seconds(1);
    keptFills.Clear();
  }
};

// A function-local static: built on first use, with the same address for the life of the process.
RuntimeState& State() {
  static RuntimeState state;
  return state;
}

void Sleep(double seconds) {
  // sleep_until against a steady clock: a signal that cuts a sleep short does not shorten the wait.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) std::this_thread::sleep_until(end);
}

// Thrown by Quit inside an event to end it; caught only by RaiseEvent. Not a std::exception, so that no
// handler for errors mistakes it for one.
struct EndOfEvent {};

// The flag and code are recorded as well as passed to Qt, because Start checks quitRequested and
// Run prefers the recorded code.
void RequestQuit(int exitCode) {
  State().quitRequested = true;
  State().exitCode = exitCode;
  QCoreApplication::exit(exitCode);
}

// Only during start-up does an unhandled error end the program, with code 1; afterwards it is only
// printed.
void DefaultHandling(const RuntimeException& error) {
  std::cerr << error.ClassName() << ": " << error.Message() << std::endl;
  if (State().startupRunning) RequestQuit(1);
}

// With no registered application this falls straight to default handling; an exception thrown by
// the hook itself replaces the original, which is then dropped.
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
  State().quitting = true;
  // Open windows close first, so that what their Close events keep (the control panel's place) is kept.
  Window::CloseAll();
  RequestQuit(exitCode);
  // Outside any event (eventDepth 0) Quit returns normally to its caller.
  if (State().eventDepth > 0) throw EndOfEvent{};
}

bool Quitting() { return State().quitting || State().quitRequested; }

// Depth lives inside the try, so eventDepth is already lowered when a catch clause runs
// HandleEscaped.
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
    // A standard exception becomes a RuntimeException carrying what() as its message.
    RuntimeException wrapped(error.what());
    HandleEscaped(wrapped);
  }
}

desktop::Desktop& CurrentDesktop() {
  // Outside a Runtime (after its reset) there is no desktop, and this throws instead of answering
  // a null reference.
  if (!State().desktop) throw NilObjectException("no desktop");
  return *State().desktop;
}

desktop::DeviceScale DesktopScale() {
  return State().desktop ? State().desktop->scale() : desktop::DeviceScale{};
}

ListenerFanOut<desktop::PointerListener>& PointerListeners() { return State().pointer.listeners; }
desktop::PointerListener& PointerFanOut() { return State().pointer; }
ListenerFanOut<desktop::HotkeyListener>& HotkeyListeners() { return State().hotkeys.listeners; }
void SetHotkeyLostHandler(std::function<void(int32_t id)> handler) {
  State().hotkeys.lostHandler = std::move(handler);
}

desktop::HotkeyListener& HotkeyFanOut() { return State().hotkeys; }

void RememberHotkeySignature(int32_t id, int32_t signature) { State().hotkeySignatures[id] = signature; }

// Answers 0 for an id that was never remembered.
int32_t HotkeySignature(int32_t id) {
  const auto known = State().hotkeySignatures.find(id);
  return known == State().hotkeySignatures.end() ? 0 : known->second;
}

void RuntimeWait(double seconds) {
  if (State().wait) {
    State().wait(seconds);
  } else {
    Sleep(seconds);
  }
}

std::chrono::system_clock::time_point RuntimeNow() {
  return State().clock ? State().clock() : std::chrono::system_clock::now();
}

std::chrono::steady_clock::duration RuntimeFetchSecond() { return State().fetchSecond; }

kit::pixels::KeptFills& RuntimeKeptFills() { return State().keptFills; }

// Hands back the previous presenter so the caller can put it back.
DialogPresenter* SetDialogPresenter(DialogPresenter* presenter) {
  DialogPresenter* const previous = State().presenter;
  State().presenter = presenter;
  return previous;
}

// Falls back to QtDialogs when no presenter is set.
DialogPresenter& CurrentDialogPresenter() { return State().presenter ? *State().presenter : QtDialogs(); }

// Reset first, so nothing left by an earlier runtime in the same process carries over.
Runtime::Runtime(desktop::Desktop& desktop) {
  State().reset();
  State().desktop = &desktop;
}

// Windows are forgotten before the reset, while the desktop and the application are still
// recorded.
Runtime::~Runtime() {
  Window::ForgetAll();
  // Widgets of windows that are gone go now, while Qt is still there to take them.
  if (QCoreApplication::instance()) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  State().reset();
}

void Runtime::SetWait(Wait wait) { State().wait = std::move(wait); }
void Runtime::SetClock(Clock clock) { State().clock = std::move(clock); }
void Runtime::SetFetchSecond(std::chrono::steady_clock::duration second) {
  // Zero or negative falls back to one second: 0 ms gives 1 s, 500 ms stays 500 ms.
  State().fetchSecond = second > second.zero() ? second : std::chrono::seconds(1);
}

// startupRunning is true only while Event_Open runs, which is what makes DefaultHandling quit with
// 1. Answers false when Event_Open asked for a quit.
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
  // A quit through the framework answers its own exit code instead of exec's.
  return State().quitRequested ? State().exitCode : code;
}

bool Runtime::QuitRequested() const { return State().quitRequested; }
int Runtime::ExitCode() const { return State().exitCode; }

}  // namespace framework
