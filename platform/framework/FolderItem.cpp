/*
 * Maps file items onto paths and POSIX calls. Reading goes through a TextInputStream over a
 * descriptor; it buffers at most 16384 bytes at a time and stops at a byte limit. Writing goes
 * through a TextOutputStream over a StagedFile, which is put in place only on Close. Special
 * folders come from XDG environment variables, the user-dirs file and the executable's own
 * location. Folder creation, deletion and the folder test swallow errors through std::error_code
 * and report nothing.
 */
#include "platform/framework/FolderItem.h"

#include "platform/framework/Exceptions.h"
#include "platform/framework/StagedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace framework {
namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  // An unset or empty HOME gives an empty path, which callers take to mean that no home is known.
  return (home && *home) ? fs::path(home) : fs::path();
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs, with $HOME expanded; empty when not set there.
fs::path XdgDesktopDir(const fs::path& home) {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  const fs::path config = (configHome && *configHome) ? fs::path(configHome) : home / ".config";
  std::ifstream in(config / "user-dirs.dirs");
  String line;
  while (std::getline(in, line)) {
    const String key = "XDG_DESKTOP_DIR=";
    const auto at = line.find(key);
    // A line counts only when the key starts it, after optional blanks, so "# XDG_DESKTOP_DIR=..."
    // is skipped because '#' comes first.
    if (at == String::npos || line.find_first_not_of(" \t") != at) continue;
    String value = line.substr(at + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    // With HOME set to /home/u, "$HOME/Bureau" becomes /home/u/Bureau; a value that is still not
    // absolute is ignored and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return {};
}

}  // namespace

FolderItem::FolderItem(fs::path path) : path_(std::move(path)) {}

String FolderItem::AbsolutePath() const {
  String text = path_.string();
  // Directory() asks the file system, so the trailing slash appears only for a folder that exists
  // at the time of the call.
  if (Directory() && (text.empty() || text.back() != '/')) text += '/';
  return text;
}

String FolderItem::Name() const { return path_.filename().string(); }

bool FolderItem::Exists() const {
  struct stat info;
  // Uses lstat rather than stat, so that a symbolic link pointing nowhere still counts.
  return ::lstat(path_.c_str(), &info) == 0;
}

bool FolderItem::Directory() const {
  std::error_code ec;
  return fs::is_directory(path_, ec);
}

Ref<FolderItem> FolderItem::Child(const String& name) const { return New<FolderItem>(path_ / name); }

Ref<FolderItem> FolderItem::Parent() const {
  // The root is its own parent and a bare name has no parent; both answer nil.
  if (!path_.has_parent_path() || path_.parent_path() == path_) return nullptr;
  return New<FolderItem>(path_.parent_path());
}

void FolderItem::CreateAsFolder() {
  std::error_code ec;
  fs::create_directories(path_, ec);
}

Ref<TextOutputStream> FolderItem::CreateTextFile() {
  return New<TextOutputStream>(std::make_unique<StagedFile>(path_, StagedFile::Placing::Replace));
}

Ref<TextInputStream> FolderItem::OpenAsTextFile(std::uint64_t readLimit) {
  // Without O_NONBLOCK, opening a named pipe waits until something writes to it.
  const int fd = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info;
  // Anything that is not a regular file is refused after opening, and its descriptor is closed
  // before returning.
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  // From here the stream owns the descriptor and closes it on Close or when it is destroyed.
  return New<TextInputStream>(fd, readLimit);
}

void FolderItem::Delete() {
  std::error_code ec;
  fs::remove(path_, ec);
}

TextInputStream::TextInputStream(int descriptor, std::uint64_t readLimit)
    : fd_(descriptor), remaining_(readLimit) {}

TextInputStream::~TextInputStream() { Close(); }

bool TextInputStream::Fill() const {
  // Unread bytes stay in the buffer, and nothing is read until they are used up.
  if (at_ < buffer_.size()) return true;
  buffer_.clear();
  at_ = 0;
  if (fd_ < 0 || remaining_ == 0) return false;
  // Each read asks for at most 16384 bytes and never more than the limit left; with 100 bytes left
  // it asks for 100, remaining_ then reaches 0, and later calls answer false without touching the
  // descriptor.
  buffer_.resize(static_cast<std::size_t>(std::min<std::uint64_t>(remaining_, 16384)));
  ssize_t got;
  do got = ::read(fd_, buffer_.data(), buffer_.size());
  while (got < 0 && errno == EINTR);
  buffer_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  remaining_ -= buffer_.size();
  // End of file or a read error ends the stream for good, even below the limit.
  if (got <= 0) remaining_ = 0;
  return !buffer_.empty();
}

int TextInputStream::Get() { return Fill() ? static_cast<unsigned char>(buffer_[at_++]) : -1; }

int TextInputStream::Peek() const { return Fill() ? static_cast<unsigned char>(buffer_[at_]) : -1; }

String TextInputStream::ReadLine() {
  String line;
  int c;
  while ((c = Get()) != -1) {
    if (c == '\n') break;
    if (c == '\r') {
      // Peek may read the next buffer, so a "\r\n" split across two reads is still one line end.
      if (Peek() == '\n') Get();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

String TextInputStream::ReadAll() {
  String all;
  while (Fill()) {
    // Takes the unread rest of the current buffer, then marks it all used so that the next Fill
    // reads more.
    all.append(buffer_, at_, String::npos);
    at_ = buffer_.size();
  }
  return all;
}

// Peek may fill the buffer, so asking for the end can read from the file.
bool TextInputStream::EndOfFile() const { return Peek() == -1; }

void TextInputStream::Close() {
  if (fd_ >= 0) ::close(fd_);
  // Once the descriptor is -1, Fill answers false, so later reads answer -1 and a second Close
  // does nothing more.
  fd_ = -1;
  buffer_.clear();
  at_ = 0;
}

TextOutputStream::TextOutputStream(std::unique_ptr<StagedFile> file) : file_(std::move(file)) {}

// Never closed: the old file stays, and the staged one goes with the StagedFile.
TextOutputStream::~TextOutputStream() = default;

void TextOutputStream::Write(const String& text) {
  // After Close has given up the staged file, writes are dropped.
  if (file_) std::fwrite(text.data(), 1, text.size(), file_->Stream());
}

void TextOutputStream::WriteLine(const String& text) {
  Write(text);
  Write("\n");
}

void TextOutputStream::Close() {
  if (!file_) return;
  // Moving the staged file out before Replace leaves the stream closed whatever Replace does, so
  // later writes and closes do nothing.
  const std::unique_ptr<StagedFile> file = std::move(file_);
  file->Replace();
}

Ref<FolderItem> GetFolderItem(const String& path, int) {
  // Only an absolute path is accepted: "" and "docs/a.txt" both answer nil.
  if (path.empty() || path[0] != '/') return nullptr;
  return New<FolderItem>(fs::path(path));
}

namespace SpecialFolder {

Ref<FolderItem> Preferences() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  fs::path folder;
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
  if (configHome && *configHome && configHome[0] == '/')
    folder = configHome;
  else if (!Home().empty())
    folder = Home() / ".config";
  else
    return nullptr;
  std::error_code ec;
  fs::create_directories(folder, ec);
  // A file that takes the folder's name makes create_directories fail quietly; this test after it
  // turns that case into an IOException.
  if (!fs::is_directory(folder, ec))
    throw IOException("the Preferences folder " + folder.string() + " cannot be made");
  return New<FolderItem>(folder);
}

Ref<FolderItem> Desktop() {
  const fs::path home = Home();
  if (home.empty()) return nullptr;
  fs::path folder = XdgDesktopDir(home);
  if (folder.empty()) folder = home / "Desktop";
  return New<FolderItem>(folder);
}

Ref<FolderItem> Resources() {
  std::error_code ec;
  // The executable's path comes from /proc; if it cannot be read, there is no resources folder.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return nullptr;
  // The folders are tried in order, resources beside the executable and then the share tree beside
  // its parent folder; the first that is a folder is used.
  for (const fs::path& folder :
       {program.parent_path() / "resources", program.parent_path().parent_path() / "share/orbilux/resources"})
    if (fs::is_directory(folder, ec)) return New<FolderItem>(folder);
  return nullptr;
}

}  // namespace SpecialFolder
}  // namespace framework
