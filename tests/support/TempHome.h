#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh, empty HOME for the length of a test; XDG_CONFIG_HOME is unset so that the Preferences folder
// is HOME/.config. The old environment comes back afterwards.
class TempHome {
 public:
  TempHome();
  ~TempHome();
  TempHome(const TempHome&) = delete;
  TempHome& operator=(const TempHome&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path Config() const { return path_ / ".config"; }
  std::filesystem::path Desktop() const { return path_ / "Desktop"; }

 private:
  std::filesystem::path path_;
  std::string oldHome_;
  std::string oldConfig_;
  bool hadHome_ = false;
  bool hadConfig_ = false;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& content);

}  // namespace testing_support
