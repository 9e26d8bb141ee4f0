#include "platform/desktop/x11/X11WarpWatch.h"

#include <QSocketNotifier>

#include <xcb/record.h>
#include <xcb/xcbext.h>
#include <xcb/xinput.h>

#include <cstdlib>

namespace desktop {

namespace {

// The core protocol's WarpPointer request.
constexpr uint8_t kWarpPointer = 41;
// What a reply to the enabling request holds: RECORD's "from client" category is a recorded request.
constexpr uint8_t kFromClient = 1;

}  // namespace

std::unique_ptr<X11WarpWatch> X11WarpWatch::Start(std::shared_ptr<X11Connection> connection,
                                                  std::function<void()> warped) {
  xcb_connection_t* c = connection->get();
  if (!connection->hasExtension(&xcb_record_id)) return nullptr;
  if (!connection->reply(xcb_record_query_version_reply, xcb_record_query_version(c, 1, 13))) return nullptr;
  xcb_record_range_t range{};
  range.core_requests = {kWarpPointer, kWarpPointer};
  if (connection->hasExtension(&xcb_input_id)) {
    const uint8_t xinput = xcb_get_extension_data(c, &xcb_input_id)->major_opcode;
    range.ext_requests = {{xinput, xinput}, {XCB_INPUT_XI_WARP_POINTER, XCB_INPUT_XI_WARP_POINTER}};
  }
  const xcb_record_client_spec_t everyone = XCB_RECORD_CS_ALL_CLIENTS;
  const uint32_t context = xcb_generate_id(c);
  if (auto error =
          connection->check(xcb_record_create_context_checked(c, context, 0, 1, 1, &everyone, &range))) {
    return nullptr;
  }
  // Enabling a context makes its connection wait for the recorded data for good: a connection of its own.
  xcb_connection_t* data = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(data)) {
    xcb_disconnect(data);
    xcb_record_free_context(c, context);
    connection->flush();
    return nullptr;
  }
  return std::unique_ptr<X11WarpWatch>(
      new X11WarpWatch(std::move(connection), data, context, std::move(warped)));
}

X11WarpWatch::X11WarpWatch(std::shared_ptr<X11Connection> connection, xcb_connection_t* data,
                           uint32_t context, std::function<void()> warped)
    : connection_(std::move(connection)), data_(data), context_(context), warped_(std::move(warped)) {
  enableSequence_ = xcb_record_enable_context(data_, context_).sequence;
  xcb_flush(data_);
  notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(data_), QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { read(); });
}

X11WarpWatch::~X11WarpWatch() { stop(); }

void X11WarpWatch::stop() {
  if (!data_) return;
  notifier_.reset();
  // Disabled from the other connection: the recording one is busy receiving.
  xcb_record_disable_context(connection_->get(), context_);
  xcb_record_free_context(connection_->get(), context_);
  connection_->flush();
  xcb_disconnect(data_);
  data_ = nullptr;
}

// Every recorded request comes as one more reply to the enabling request. The server sends it as it
// takes the request on, before it carries it out; but the desktop's question about where the pointer is
// comes after this, on another connection, and the server carries out one request at a time: the
// answer holds the warp.
void X11WarpWatch::read() {
  bool warped = false;
  for (;;) {
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (!xcb_poll_for_reply(data_, enableSequence_, &reply, &error)) break;
    std::free(error);
    if (!reply) break;
    const auto* recorded = static_cast<const xcb_record_enable_context_reply_t*>(reply);
    warped |= recorded->category == kFromClient;
    std::free(reply);
  }
  // The server is gone (the desktop's own connection ends the program then) or ended the recording.
  if (xcb_connection_has_error(data_)) {
    notifier_.reset();
    xcb_disconnect(data_);
    data_ = nullptr;
  }
  if (warped && warped_) warped_();
}

}  // namespace desktop
