#pragma once

#include <cstdio>
#include <filesystem>

namespace framework {

// A file written under a temporary name in its target's folder and put in place only once it is whole
// and on the disk, so that a crash, a full disk or a failed write never leaves a half written file under
// the target's name. Until it is put in place, the temporary file goes away with the object.
class StagedFile {
 public:
  // How the file will be put in place.
  enum class Placing {
    // For Replace: over the target, or over the file it leads to when it is a symbolic link, which stays
    // the link it is (a settings file kept in a dotfiles folder stays there). The file is staged beside
    // the one it replaces, on the same file system.
    Replace,
    // For PlaceAsNew: under a name of its own beside the target's own name; a link there is a taken name.
    AsNew,
  };

  // Throws IOException when the temporary file cannot be created.
  StagedFile(std::filesystem::path target, Placing placing);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  std::FILE* Stream() const { return stream_; }

  // Puts the file in place of the target, replacing what was there and keeping its mode (and, where the
  // user may give it, its owner and group). Writing a file means what it means to any program: a file
  // whose mode forbids the user to write it (0444, say) is not replaced, whatever the folder allows;
  // root, who may write any file, replaces it and the mode stays. Only a plain file is replaced, never a
  // device, a pipe or a folder. Throws IOException when the content could not be written or the file
  // could not be put in place; the target is then as it was.
  void Replace();
  // Puts the file under the target's name or, when that name is taken, under the same name with "-2",
  // "-3", ... before the extension; nothing that exists is ever replaced. Answers the path used. Throws
  // IOException as Replace does.
  std::filesystem::path PlaceAsNew();

  // The name with "-n" before the extension: "a.jpg" and 2 give "a-2.jpg".
  static std::filesystem::path Numbered(const std::filesystem::path& target, int n);

 private:
  void Finish();

  std::filesystem::path target_;
  std::filesystem::path replaced_;  // the target, or the file its links lead to
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  bool placed_ = false;
};

}  // namespace framework
