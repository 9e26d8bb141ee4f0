#include "platform/desktop/x11/X11InstanceClaim.h"

#include <stdexcept>

#include <unistd.h>

namespace desktop {

std::string InstanceSelectionName(unsigned userId) { return "_ORBILUX_INSTANCE_U" + std::to_string(userId); }

std::unique_ptr<X11InstanceClaim> X11InstanceClaim::Take(const std::shared_ptr<X11Connection>& connection) {
  xcb_connection_t* c = connection->get();
  const xcb_atom_t selection = connection->atom(InstanceSelectionName(static_cast<unsigned>(getuid())));
  // An unmapped input-only window is all a selection owner needs; it stands for the connection.
  X11Window window(connection, xcb_generate_id(c));
  xcb_create_window(c, 0, window, connection->root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, 0, nullptr);
  // Two starts at the same moment (an autostart entry listed twice) must not both find the selection
  // free and both take it: the look and the take happen with the server grabbed, so no other client's
  // request comes between them.
  xcb_grab_server(c);
  const auto owner = connection->reply(xcb_get_selection_owner_reply, xcb_get_selection_owner(c, selection));
  if (!owner) throw std::runtime_error("lost the connection to the X display " + DisplayName());
  const bool free = owner->owner == XCB_NONE;
  if (free) xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
  xcb_ungrab_server(c);
  // The answer to a question asked after the take: the take was carried out, or the connection broke.
  const auto now = connection->reply(xcb_get_selection_owner_reply, xcb_get_selection_owner(c, selection));
  if (!free || !now || now->owner != window) return nullptr;
  return std::unique_ptr<X11InstanceClaim>(new X11InstanceClaim(std::move(window)));
}

}  // namespace desktop
