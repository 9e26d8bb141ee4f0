#include "tests/support/AsOrdinaryUser.h"

#include <exception>
#include <stdexcept>

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace testing_support {
namespace {

const passwd& Nobody() {
  const passwd* nobody = getpwnam("nobody");
  if (!nobody) throw std::runtime_error("no user nobody to act as");
  return *nobody;
}

}  // namespace

AsOrdinaryUser::AsOrdinaryUser() {
  if (geteuid() != 0) return;
  const passwd& nobody = Nobody();
  const int count = getgroups(0, nullptr);
  groups_.resize(static_cast<size_t>(count > 0 ? count : 0));
  if (count > 0) getgroups(count, groups_.data());
  // Root's own groups would still open what is root's group's; the groups go first, while root may.
  if (setgroups(0, nullptr) != 0 || setegid(nobody.pw_gid) != 0 || seteuid(nobody.pw_uid) != 0)
    throw std::runtime_error("cannot act as nobody");
  switched_ = true;
}

AsOrdinaryUser::~AsOrdinaryUser() {
  if (!switched_) return;
  // Root's effective id first: only root may take back its group and groups.
  if (seteuid(0) != 0 || setegid(0) != 0 || setgroups(groups_.size(), groups_.data()) != 0) std::terminate();
}

void AsOrdinaryUser::HandOver(const std::filesystem::path& path) {
  if (geteuid() != 0) return;
  const passwd& nobody = Nobody();
  if (lchown(path.c_str(), nobody.pw_uid, nobody.pw_gid) != 0)
    throw std::runtime_error("cannot hand " + path.string() + " to nobody");
}

}  // namespace testing_support
