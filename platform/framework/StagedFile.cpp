#include "platform/framework/StagedFile.h"

#include "platform/framework/Exceptions.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace framework {
namespace {

// ".name.<16 hex digits>.tmp": hidden, and told apart from the target by more than its ending.
fs::path TemporaryName(const fs::path& target) {
  static std::mt19937_64 engine{std::random_device{}()};
  char suffix[17];
  std::snprintf(suffix, sizeof suffix, "%016llx", static_cast<unsigned long long>(engine()));
  std::string name = ".";
  name.append(target.filename().string()).append(".").append(suffix).append(".tmp");
  return target.parent_path() / name;
}

// Renames without replacing: renameat2 where the file system knows RENAME_NOREPLACE, else a hard link
// (which never replaces either) and the removal of the temporary name. Answers 0 or an errno value.
int RenameWithoutReplacing(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Where the path's symbolic links lead, link after link, to something that is no link (or to nothing
// yet: a link to a file that is gone is written through too, as the shell's ">" would). Only the last
// part of the path matters: a rename goes through the folders' links by itself.
fs::path Followed(const fs::path& path) {
  fs::path at = path;
  // As many links as the system itself follows in one path.
  for (int hop = 0; hop < 40; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path leads = fs::read_symlink(at, error);
    if (error) throw IOException("cannot follow the link " + at.string());
    at = leads.is_absolute() ? leads : at.parent_path() / leads;
  }
  throw IOException("too many links from " + path.string());
}

}  // namespace

StagedFile::StagedFile(fs::path target, Placing placing)
    : target_(std::move(target)), replaced_(placing == Placing::Replace ? Followed(target_) : target_) {
  for (int attempt = 0; attempt < 16 && !stream_; ++attempt) {
    temporary_ = TemporaryName(replaced_);
    // 0666 less the umask, as for any new file of the user's.
    const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      break;
    }
    stream_ = ::fdopen(fd, "wb");
    if (!stream_) {
      ::close(fd);
      ::unlink(temporary_.c_str());
      break;
    }
  }
  if (!stream_) throw IOException("cannot create a file in " + replaced_.parent_path().string());
}

StagedFile::~StagedFile() {
  if (stream_) std::fclose(stream_);
  if (!placed_) ::unlink(temporary_.c_str());
}

// Everything written reaches the disk before the file takes a name the user sees, so that a crash
// leaves the old file or the new one whole, never a part of the new one.
void StagedFile::Finish() {
  bool written = std::fflush(stream_) == 0 && !std::ferror(stream_);
  written = ::fsync(fileno(stream_)) == 0 && written;
  written = std::fclose(stream_) == 0 && written;
  stream_ = nullptr;
  if (!written) throw IOException("cannot write " + target_.string());
}

void StagedFile::Replace() {
  struct stat existing {};
  if (::stat(replaced_.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) throw IOException(replaced_.string() + " is not a plain file");
    if (::faccessat(AT_FDCWD, replaced_.c_str(), W_OK, AT_EACCESS) != 0)
      throw IOException(replaced_.string() + " may not be written");
    const int fd = fileno(stream_);
    // Only root may give a file away, and only to a group of theirs may a user: otherwise the file is
    // the user's own, with their group, as any file they replace would be.
    if (::fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      [[maybe_unused]] const int groupOnly = ::fchown(fd, static_cast<uid_t>(-1), existing.st_gid);
    }
    // After the owner: a change of owner takes the set-id bits away.
    if (::fchmod(fd, existing.st_mode & 07777) != 0) throw IOException("cannot write " + replaced_.string());
  } else if (errno != ENOENT) {
    throw IOException("cannot replace " + replaced_.string());
  }
  Finish();
  if (::rename(temporary_.c_str(), replaced_.c_str()) != 0)
    throw IOException("cannot replace " + replaced_.string());
  placed_ = true;
}

fs::path StagedFile::PlaceAsNew() {
  Finish();
  // The numbers run out only in a folder where something is wrong; stop rather than loop for ever.
  for (int n = 1; n <= 100000; ++n) {
    const fs::path name = n == 1 ? target_ : Numbered(target_, n);
    const int error = RenameWithoutReplacing(temporary_, name);
    if (error == 0) {
      placed_ = true;
      return name;
    }
    if (error != EEXIST) break;
  }
  throw IOException("cannot write " + target_.string());
}

fs::path StagedFile::Numbered(const fs::path& target, int n) {
  std::string name = target.stem().string();
  name.append("-").append(std::to_string(n)).append(target.extension().string());
  return target.parent_path() / name;
}

}  // namespace framework
