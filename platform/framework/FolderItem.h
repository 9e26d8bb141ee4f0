#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace framework {

class TextInputStream;
class TextOutputStream;

// A file or folder by its path. It may or may not exist.
class FolderItem {
 public:
  explicit FolderItem(std::filesystem::path path);

  // The path as text; a folder's ends with "/".
  String AbsolutePath() const;
  String Name() const;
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
  // The file for reading, or nil when it cannot be opened.
  Ref<TextInputStream> OpenAsTextFile();
  void Delete();

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Lines end at "\n", "\r\n" or "\r".
class TextInputStream {
 public:
  explicit TextInputStream(std::ifstream stream);
  String ReadLine();  // "" at the end of the file
  String ReadAll();
  bool EndOfFile() const;
  void Close();

 private:
  std::ifstream in_;
};

// Writes UTF-8 with "\n" line ends.
class TextOutputStream {
 public:
  TextOutputStream(std::filesystem::path target, std::filesystem::path temporary, std::ofstream stream);
  ~TextOutputStream();
  TextOutputStream(const TextOutputStream&) = delete;
  TextOutputStream& operator=(const TextOutputStream&) = delete;

  void Write(const String& text);
  void WriteLine(const String& text);
  // Puts the written text in place of the file. Throws IOException when that fails; the old file is
  // then left as it was.
  void Close();

 private:
  std::filesystem::path target_;
  std::filesystem::path temporary_;
  std::ofstream out_;
  bool closed_ = false;
};

// The file item for an absolute path, or nil for an empty or relative path. The mode is unused.
Ref<FolderItem> GetFolderItem(const String& path, int mode = 0);

namespace SpecialFolder {
// $XDG_CONFIG_HOME, else ~/.config; created when missing. Nil when no home is known.
Ref<FolderItem> Preferences();
// The XDG desktop directory (user-dirs), else ~/Desktop. Nil when no home is known.
Ref<FolderItem> Desktop();
}  // namespace SpecialFolder

}  // namespace framework
