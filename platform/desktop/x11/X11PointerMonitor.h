#pragma once

#include "platform/desktop/Desktop.h"
#include "platform/desktop/x11/PointerBatch.h"
#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11Screen.h"

#include <xcb/xcb.h>

#include <memory>
#include <vector>

namespace desktop {

// System-wide pointer reports from XInput 2 raw events selected on the root window (motion, and the
// presses and releases of the three buttons). Raw events reach
// every client that asks, whoever holds a grab and whatever window is under the pointer, and asking
// grabs nothing. They carry no screen position, so the desktop hands them in as they come and calls
// reportBatch() once its queue is empty: one pointer query then serves the whole batch, which keeps a
// fast mouse (a thousand reports a second) from building a backlog.
//
// A motion the server sent before it answered the last query is already in that answer's position:
// such motions, read while waiting for the answer, start no new batch (see handleEvent).
class X11PointerMonitor {
 public:
  X11PointerMonitor(std::shared_ptr<X11Connection> connection, std::shared_ptr<const X11Screen> screen);

  // Answers False when the server has no XInput 2. The first report, at the next drain, is where the
  // pointer is now.
  bool start(PointerListener* listener);
  // A program warped the pointer (see X11WarpWatch): the next drain reports where it is now.
  void noteWarp();
  // Takes the raw events and pointer mapping changes; answers whether the event was one of those.
  bool handleEvent(const xcb_generic_event_t& event);
  // Reports what the batch since the last call did; answers whether there was anything (and so a round
  // trip to the server, which may have queued more events: the caller drains them).
  bool reportBatch();

 private:
  bool listen();  // selects the raw events once
  void readButtonMapping();
  void reportMove(int x, int y, bool held);
  int logicalButton(uint32_t physical) const;
  // Whether an event with this sequence number came before the last answered query.
  bool answeredBy(uint32_t eventSequence) const;

  std::shared_ptr<X11Connection> connection_;
  std::shared_ptr<const X11Screen> screen_;
  PointerListener* listener_ = nullptr;
  uint8_t xinputOpcode_ = 0;
  std::vector<uint8_t> buttonMap_;  // physical button n is logical buttonMap_[n - 1]
  PointerBatch batch_;
  // A batch's list of reports, its memory kept for the next batch.
  std::vector<PointerBatch::Report> spareReports_;
  bool queried_ = false;        // a query was answered, and its position reported
  uint32_t querySequence_ = 0;  // that query's request number
  bool reported_ = false;       // a movement was reported at (lastX_, lastY_, lastHeld_) and nothing since
  bool placed_ = false;         // the last movement reported was at (lastX_, lastY_), releases or not
  double lastX_ = 0;
  double lastY_ = 0;
  bool lastHeld_ = false;
};

}  // namespace desktop
