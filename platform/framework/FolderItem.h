#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace framework {

class Picture;
class StagedFile;
class TextInputStream;
class TextOutputStream;

// A file or folder by its path. It may or may not exist.
class FolderItem {
 public:
  explicit FolderItem(std::filesystem::path path);

  // The path as text; a folder's ends with "/".
  String AbsolutePath() const;
  String Name() const;
  // Whether anything has this name: a symbolic link counts even when what it points to is gone.
  bool Exists() const;
  bool Directory() const;
  Ref<FolderItem> Child(const String& name) const;
  Ref<FolderItem> Parent() const;
  // Creates the folder (and missing parents); an existing folder is left as it is.
  void CreateAsFolder();
  // A new text file in its place. What is written goes to a temporary file in the same folder that
  // replaces the old file only when the stream is closed: a crash or a full disk never leaves a half
  // written file. Throws IOException when the file cannot be created.
  Ref<TextOutputStream> CreateTextFile();
  // The file for reading, or nil when it cannot be opened or is not a regular file (a pipe, a device or
  // a folder: opening never waits for a writer). The stream ends after at most readLimit bytes.
  Ref<TextInputStream> OpenAsTextFile(std::uint64_t readLimit = std::numeric_limits<std::uint64_t>::max());
  void Delete();
  // The file read as a picture (any format Qt reads), or nil when it is missing or not a picture. On a
  // screen at a scale above 1, a sharper version beside it (Qt's naming: "logo@2x.jpg" beside "logo.jpg",
  // up to the scale rounded up) gives the pixels, at the file's own size.
  Ref<Picture> OpenAsPicture() const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Lines end at "\n", "\r\n" or "\r".
class TextInputStream {
 public:
  // Reads the open file descriptor, which it then owns, up to readLimit bytes.
  TextInputStream(int descriptor, std::uint64_t readLimit);
  ~TextInputStream();
  TextInputStream(const TextInputStream&) = delete;
  TextInputStream& operator=(const TextInputStream&) = delete;

  String ReadLine();  // "" at the end of the file
  String ReadAll();
  bool EndOfFile() const;
  void Close();

 private:
  bool Fill() const;
  int Get();
  int Peek() const;

  mutable int fd_;
  mutable std::uint64_t remaining_;
  mutable std::string buffer_;
  mutable std::size_t at_ = 0;
};

// Writes UTF-8 with "\n" line ends.
class TextOutputStream {
 public:
  explicit TextOutputStream(std::unique_ptr<StagedFile> file);
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  void Write(const String& text);
  void WriteLine(const String& text);
  // Puts the written text in place of the file. Throws IOException when that fails; the old file is
  // then left as it was.
  void Close();

 private:
  std::unique_ptr<StagedFile> file_;
};

// The file item for an absolute path, or nil for an empty or relative path. The mode is unused.
Ref<FolderItem> GetFolderItem(const String& path, int mode = 0);

namespace SpecialFolder {
// $XDG_CONFIG_HOME, else ~/.config; created when missing. Nil when no home is known. Throws
// IOException when the folder cannot be made or the name is taken by something that is not a folder:
// the settings must never land beside it under a name of their own.
Ref<FolderItem> Preferences();
// The XDG desktop directory (user-dirs), else ~/Desktop. Nil when no home is known.
Ref<FolderItem> Desktop();
// The bundle's Resources folder: resources/ next to the executable, else ../share/orbilux/resources from
// it. Nil when neither exists.
Ref<FolderItem> Resources();
}  // namespace SpecialFolder

}  // namespace framework
