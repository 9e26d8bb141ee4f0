#include "tests/support/CompositingManager.h"

#include "tests/support/PollUntil.h"

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

CompositingManager::CompositingManager(XUser& user) {
  pid_ = fork();
  if (pid_ == 0) {
    execlp("xcompmgr", "xcompmgr", nullptr);
    _exit(127);
  }
  if (pid_ < 0) return;
  xcb_connection_t* c = user.Connection();
  const std::string name = "_NET_WM_CM_S0";
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.data()),
                            nullptr),
      &std::free);
  running_ =
      atom && PollUntil([&] {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
            xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr), &std::free);
        return owner && owner->owner != XCB_NONE;
      });
}

CompositingManager::~CompositingManager() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  waitpid(pid_, nullptr, 0);
}

}  // namespace testing_support
