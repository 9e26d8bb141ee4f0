// The same highlighter as BaselineHighlighter on Qt's event loop, as a Qt program that follows the
// pointer can do it at the least: the connection's socket watched by a socket notifier, and for every
// raw motion one query and one move. What it costs per motion beyond the plain one is what Qt's event
// loop costs per wake-up, which no Qt program can spare.
#include "HighlighterWindow.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>

namespace {

// Everything the socket brought, and what xcb read into its queue meanwhile (while it waited for a
// query's answer): the notifier only sees the socket. A function of its own, so that a profiler can count
// this part alone.
[[gnu::noinline]] void FollowQueued(const HighlighterWindow& highlighter) {
  xcb_connection_t* c = highlighter.Connection();
  for (xcb_generic_event_t* event = xcb_poll_for_event(c); event; event = xcb_poll_for_queued_event(c)) {
    highlighter.Handle(*event);
    free(event);
  }
  if (xcb_connection_has_error(c)) QCoreApplication::exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const HighlighterWindow highlighter("orbilux-qt-baseline-highlighter");
  if (!highlighter.Open()) return 1;
  QSocketNotifier notifier(xcb_get_file_descriptor(highlighter.Connection()), QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, [&highlighter] { FollowQueued(highlighter); });
  return QGuiApplication::exec();
}
