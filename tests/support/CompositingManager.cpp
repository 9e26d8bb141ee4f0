/*
 * Runs xcompmgr for a test and waits until it has claimed the compositing manager selection of
 * screen 0.
 */
#include "tests/support/CompositingManager.h"

#include "tests/support/PollUntil.h"

#include <string>
#include <vector>

namespace testing_support {

namespace {

std::vector<std::string> Command(CompositingManager::Shadows shadows) {
  if (shadows == CompositingManager::Shadows::UnderOpaqueWindows) return {"xcompmgr", "-c"};
  return {"xcompmgr"};
}

}  // namespace

CompositingManager::CompositingManager(XUser& user, Shadows shadows)
    : manager_(ChildProcess::Start(Command(shadows), {.keepStandardError = true})) {
  // If the selection is never owned, running_ stays false; the constructor does not throw for
  // that.
  running_ = PollUntil([&] { return user.SelectionOwned("_NET_WM_CM_S0"); });
}

}  // namespace testing_support
