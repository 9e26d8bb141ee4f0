#include "tests/support/CompositingManager.h"

#include "tests/support/PollUntil.h"

namespace testing_support {

namespace {

std::vector<std::string> Command(const std::vector<std::string>& options) {
  std::vector<std::string> command{"xcompmgr"};
  command.insert(command.end(), options.begin(), options.end());
  return command;
}

}  // namespace

CompositingManager::CompositingManager(XUser& user, const std::vector<std::string>& options)
    : manager_(ChildProcess::Start(Command(options), {.keepStandardError = true})) {
  running_ = PollUntil([&] { return user.SelectionOwned("_NET_WM_CM_S0"); });
}

}  // namespace testing_support
