#pragma once

#include <filesystem>
#include <vector>

#include <sys/types.h>

namespace testing_support {

// Root writes, reads and replaces files whatever their modes, so a test of what a mode forbids means
// nothing as root. While one of these lives, a test that runs as root acts as the user nobody (only the
// effective ids change, so root comes back when it goes); a test run by an ordinary user stays that user.
// The whole process changes: keep one only around the steps that must run as the ordinary user.
class AsOrdinaryUser {
 public:
  AsOrdinaryUser();
  ~AsOrdinaryUser();
  AsOrdinaryUser(const AsOrdinaryUser&) = delete;
  AsOrdinaryUser& operator=(const AsOrdinaryUser&) = delete;

  // Gives the path to the user the test acts as (nobody when it runs as root; nothing changes
  // otherwise), so that it can work there. Call it before acting as that user.
  static void HandOver(const std::filesystem::path& path);

 private:
  bool switched_ = false;
  std::vector<gid_t> groups_;
};

}  // namespace testing_support
