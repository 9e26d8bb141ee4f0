#pragma once

#include <cstdio>
#include <filesystem>

namespace framework {

// A file written under a temporary name in its target's folder and put in place only once it is whole
// and on the disk, so that a crash, a full disk or a failed write never leaves a half written file under
// the target's name. Until it is put in place, the temporary file goes away with the object.
class StagedFile {
 public:
  // Throws IOException when the temporary file cannot be created.
  explicit StagedFile(std::filesystem::path target);
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  std::FILE* Stream() const { return stream_; }

  // Puts the file in place of the target, replacing what was there. Throws IOException when the content
  // could not be written or the file could not be put in place; the target is then as it was.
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
  std::filesystem::path temporary_;
  std::FILE* stream_ = nullptr;
  bool placed_ = false;
};

}  // namespace framework
