#include "tests/support/CompositingManager.h"

#include "tests/support/PollUntil.h"

namespace testing_support {

CompositingManager::CompositingManager(XUser& user)
    : manager_(ChildProcess::Start({"xcompmgr"}, {.keepStandardError = true})) {
  running_ = PollUntil([&] { return user.SelectionOwned("_NET_WM_CM_S0"); });
}

}  // namespace testing_support
