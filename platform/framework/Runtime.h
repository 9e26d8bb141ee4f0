#pragma once

#include "platform/framework/Ref.h"

#include <chrono>
#include <functional>

namespace desktop {
class Desktop;
}

namespace framework {

class Application;

// Owns the run of one application object on one desktop, and with it the process-wide state of the
// framework, the kit and the program: the application object and the quit request, the wait, the clock,
// and every RuntimeValue (the open windows, the kit's listeners, the program's module values and
// caches). All of it is put back to its start value when a runtime begins and when it ends, so that one
// test's state never reaches the next and nothing of a run outlives Qt. (The dialog presenter is the one
// exception: it belongs to whoever installs it, for that one's lifetime; see SetDialogPresenter.)
// Without a runtime the same state is there with its start values. Qt's QApplication must exist before
// it and end after it.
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
