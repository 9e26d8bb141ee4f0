/*
 * Opens the X connection, picks the default screen from the setup and wraps every wait for the
 * server. reply and check notice a lost connection (calling lostHandler_) and then call
 * serviceSoon, which runs the service hook or, without one, flushes at once. Atoms are interned
 * once and cached, and MIT-SHM shared-pixmap support is asked once and remembered. Errors nobody
 * checked become one line of text for errorReport_, which is set by default only in debug builds.
 */
#include "platform/desktop/x11/X11Connection.h"

#include <xcb/shm.h>

#include <cstdio>
#include <iterator>
#include <stdexcept>

namespace desktop {

std::string DisplayName() {
  const char* name = std::getenv("DISPLAY");
  return name && *name ? name : "(DISPLAY is not set)";
}

std::string ErrorText(const xcb_generic_error_t& error) {
  static const char* const kNames[] = {
      "",          "BadRequest", "BadValue",         "BadWindow",   "BadPixmap",
      "BadAtom",   "BadCursor",  "BadFont",          "BadMatch",    "BadDrawable",
      "BadAccess", "BadAlloc",   "BadColormap",      "BadGContext", "BadIDChoice",
      "BadName",   "BadLength",  "BadImplementation"};
  char line[160];
  // Codes 1 to 17 index the table of core names; 0 and extension codes get no name. For example,
  // code 3 prints "3 (BadWindow)".
  const bool core = error.error_code > 0 && error.error_code < std::size(kNames);
  std::snprintf(line, sizeof line, "orbilux: X error %d%s%s%s on request %d.%d, resource 0x%x, sequence %d",
                error.error_code, core ? " (" : "", core ? kNames[error.error_code] : "", core ? ")" : "",
                error.major_code, error.minor_code, error.resource_id, error.sequence);
  return line;
}

X11Connection::X11Connection() {
#ifndef NDEBUG
  errorReport_ = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
#endif
  // A null display name makes xcb read $DISPLAY; screenNumber_ receives the default screen it
  // names.
  connection_ = xcb_connect(nullptr, &screenNumber_);
  if (!connection_ || xcb_connection_has_error(connection_)) {
    // A connection in error must still be freed with xcb_disconnect before the throw.
    if (connection_) xcb_disconnect(connection_);
    throw std::runtime_error("cannot open the X display " + DisplayName());
  }
  xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber_ && it.rem; ++i) xcb_screen_next(&it);
  screen_ = it.data;
  // Big pictures go in requests as long as the server allows; ask for that limit now, not mid-drawing.
  xcb_prefetch_maximum_request_length(connection_);
}

X11Connection::~X11Connection() { xcb_disconnect(connection_); }

XcbReply<xcb_generic_error_t> X11Connection::check(xcb_void_cookie_t cookie) const {
  XcbReply<xcb_generic_error_t> error{xcb_request_check(connection_, cookie)};
  // A null result means either success or a broken connection; noticeIfLost tells the two apart.
  if (!error) noticeIfLost();
  serviceSoon();
  return error;
}

void X11Connection::noticeIfLost() const {
  if (lostHandler_ && broken()) lostHandler_();
}

void X11Connection::flush() const {
  xcb_flush(connection_);
  serviceSoon();
}

void X11Connection::reportError(const xcb_generic_error_t& error) const {
  if (errorReport_) errorReport_(ErrorText(error));
}

bool X11Connection::serviceSoon() const {
  // Without a hook nobody drains later, so the requests go out now and the caller learns no one
  // will come back.
  if (!serviceHook_) {
    xcb_flush(connection_);
    return false;
  }
  serviceHook_();
  return true;
}

xcb_atom_t X11Connection::atom(const std::string& name) {
  if (const auto known = atoms_.find(name); known != atoms_.end()) return known->second;
  const auto interned =
      reply(xcb_intern_atom_reply,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(name.size()), name.data()));
  // A failed intern is not cached, so a later call asks the server again.
  if (!interned) return XCB_ATOM_NONE;
  atoms_[name] = interned->atom;
  return interned->atom;
}

bool X11Connection::hasExtension(xcb_extension_t* extension) const {
  const xcb_query_extension_reply_t* data = xcb_get_extension_data(connection_, extension);
  return data && data->present;
}

xcb_atom_t X11Connection::compositorSelection() {
  // Screen 0 gives "_NET_WM_CM_S0".
  return atom("_NET_WM_CM_S" + std::to_string(screenNumber_));
}

bool X11Connection::compositorRunning() {
  const xcb_atom_t selection = compositorSelection();
  if (selection == XCB_ATOM_NONE) return false;
  const auto owner = reply(xcb_get_selection_owner_reply, xcb_get_selection_owner(connection_, selection));
  // No owner, or no answer, counts as no compositing manager.
  return owner && owner->owner != XCB_NONE;
}

bool X11Connection::shmPixmaps() {
  if (shmPixmaps_ < 0) {
    // Set to 0 before asking, so a missing extension or a failed query counts as no and is never
    // asked again.
    shmPixmaps_ = 0;
    if (hasExtension(&xcb_shm_id)) {
      const auto version = reply(xcb_shm_query_version_reply, xcb_shm_query_version(connection_));
      shmPixmaps_ = version && version->shared_pixmaps && version->pixmap_format == XCB_IMAGE_FORMAT_Z_PIXMAP;
    }
  }
  return shmPixmaps_ == 1;
}

int X11Connection::bitsPerPixel(int depth) const {
  const xcb_setup_t* setup = xcb_get_setup(connection_);
  for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
    if (it.data->depth == depth) return it.data->bits_per_pixel;
  return 0;
}

}  // namespace desktop
