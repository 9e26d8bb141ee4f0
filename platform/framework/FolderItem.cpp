#include "platform/framework/FolderItem.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>

#include <unistd.h>

namespace fs = std::filesystem;

namespace framework {
namespace {

fs::path Home() {
  const char* home = std::getenv("HOME");
  return (home && *home) ? fs::path(home) : fs::path();
}

String RandomSuffix() {
  static std::mt19937_64 engine{std::random_device{}()};
  std::ostringstream out;
  out << std::hex << engine();
  return out.str();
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
    if (at == String::npos || line.find_first_not_of(" \t") != at) continue;
    String value = line.substr(at + key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    if (!value.empty() && value[0] == '/') return fs::path(value);
  }
  return {};
}

}  // namespace

FolderItem::FolderItem(fs::path path) : path_(std::move(path)) {}

String FolderItem::AbsolutePath() const {
  String text = path_.string();
  if (Directory() && (text.empty() || text.back() != '/')) text += '/';
  return text;
}

String FolderItem::Name() const { return path_.filename().string(); }

bool FolderItem::Exists() const {
  std::error_code ec;
  return fs::exists(path_, ec);
}

bool FolderItem::Directory() const {
  std::error_code ec;
  return fs::is_directory(path_, ec);
}

Ref<FolderItem> FolderItem::Child(const String& name) const { return New<FolderItem>(path_ / name); }

Ref<FolderItem> FolderItem::Parent() const {
  if (!path_.has_parent_path() || path_.parent_path() == path_) return nullptr;
  return New<FolderItem>(path_.parent_path());
}

void FolderItem::CreateAsFolder() {
  std::error_code ec;
  fs::create_directories(path_, ec);
}

Ref<TextOutputStream> FolderItem::CreateTextFile() {
  String name = ".";
  name.append(path_.filename().string()).append(".").append(RandomSuffix()).append(".tmp");
  const fs::path temporary = path_.parent_path() / name;
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  if (!out) throw IOException("cannot create " + path_.string());
  return New<TextOutputStream>(path_, temporary, std::move(out));
}

Ref<TextInputStream> FolderItem::OpenAsTextFile() {
  std::error_code ec;
  if (!fs::is_regular_file(path_, ec)) return nullptr;
  std::ifstream in(path_, std::ios::binary);
  if (!in) return nullptr;
  return New<TextInputStream>(std::move(in));
}

void FolderItem::Delete() {
  std::error_code ec;
  fs::remove(path_, ec);
}

TextInputStream::TextInputStream(std::ifstream stream) : in_(std::move(stream)) {}

String TextInputStream::ReadLine() {
  String line;
  int c;
  while ((c = in_.get()) != std::char_traits<char>::eof()) {
    if (c == '\n') break;
    if (c == '\r') {
      if (in_.peek() == '\n') in_.get();
      break;
    }
    line.push_back(static_cast<char>(c));
  }
  return line;
}

String TextInputStream::ReadAll() {
  std::ostringstream all;
  all << in_.rdbuf();
  return all.str();
}

bool TextInputStream::EndOfFile() const { return !in_.good() || const_cast<std::ifstream&>(in_).peek() == std::char_traits<char>::eof(); }

void TextInputStream::Close() { in_.close(); }

TextOutputStream::TextOutputStream(fs::path target, fs::path temporary, std::ofstream stream)
    : target_(std::move(target)), temporary_(std::move(temporary)), out_(std::move(stream)) {}

TextOutputStream::~TextOutputStream() {
  if (!closed_) {
    // Never closed: the old file stays, the partial new one goes.
    out_.close();
    std::error_code ec;
    fs::remove(temporary_, ec);
  }
}

void TextOutputStream::Write(const String& text) { out_ << text; }

void TextOutputStream::WriteLine(const String& text) { out_ << text << '\n'; }

void TextOutputStream::Close() {
  if (closed_) return;
  closed_ = true;
  out_.flush();
  const bool written = out_.good();
  out_.close();
  std::error_code ec;
  if (!written || out_.fail()) {
    fs::remove(temporary_, ec);
    throw IOException("cannot write " + target_.string());
  }
  // Flush the data to the disk before the rename, so a crash leaves the old file or the new one whole.
  if (FILE* f = std::fopen(temporary_.c_str(), "rb")) {
    ::fsync(fileno(f));
    std::fclose(f);
  }
  fs::rename(temporary_, target_, ec);
  if (ec) {
    fs::remove(temporary_, ec);
    throw IOException("cannot replace " + target_.string());
  }
}

Ref<FolderItem> GetFolderItem(const String& path, int) {
  if (path.empty() || path[0] != '/') return nullptr;
  return New<FolderItem>(fs::path(path));
}

namespace SpecialFolder {

Ref<FolderItem> Preferences() {
  const char* configHome = std::getenv("XDG_CONFIG_HOME");
  fs::path folder;
  if (configHome && *configHome && configHome[0] == '/') folder = configHome;
  else if (!Home().empty()) folder = Home() / ".config";
  else return nullptr;
  std::error_code ec;
  fs::create_directories(folder, ec);
  return New<FolderItem>(folder);
}

Ref<FolderItem> Desktop() {
  const fs::path home = Home();
  if (home.empty()) return nullptr;
  fs::path folder = XdgDesktopDir(home);
  if (folder.empty()) folder = home / "Desktop";
  return New<FolderItem>(folder);
}

}  // namespace SpecialFolder
}  // namespace framework
