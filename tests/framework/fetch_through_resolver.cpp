// Fetches a page once with a resolver configuration of the caller's: in a mount namespace of its own,
// the file named stands in for /etc/resolv.conf. Prints "code N", the fetch's error code. Exits with 77
// when no such namespace can be made here (it takes the privilege to mount).
// Usage: orbilux_fetch_through_resolver RESOLV_CONF URL TIMEOUT_SECONDS

#include "platform/framework/HTTPSocket.h"

#include <cstdio>
#include <cstdlib>

#include <sched.h>
#include <sys/mount.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s RESOLV_CONF URL TIMEOUT_SECONDS\n", argv[0]);
    return 2;
  }
  if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount(argv[1], "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
    std::perror("a resolver configuration of our own");
    return 77;
  }
  auto socket = framework::New<framework::HTTPSocket>();
  socket->Get(argv[2], std::atoi(argv[3]));
  std::printf("code %d\n", socket->ErrorCode());
  return 0;
}
