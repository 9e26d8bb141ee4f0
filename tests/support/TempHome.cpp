/*
 * Gives each test an empty HOME in the temporary folder, and puts the old HOME and XDG_CONFIG_HOME
 * back when done. It also offers helpers that read or write whole files.
 */
#include "tests/support/TempHome.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace testing_support {

TempHome::TempHome() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orbilux-home-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place and creates the directory. path_ is set only
  // after that succeeds.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  if (const char* home = std::getenv("HOME")) hadHome_ = true, oldHome_ = home;
  if (const char* config = std::getenv("XDG_CONFIG_HOME")) hadConfig_ = true, oldConfig_ = config;
  setenv("HOME", path_.c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
}

TempHome::~TempHome() {
  if (hadHome_) setenv("HOME", oldHome_.c_str(), 1);
  else unsetenv("HOME");
  if (hadConfig_) setenv("XDG_CONFIG_HOME", oldConfig_.c_str(), 1);
  std::error_code ec;
  // The error_code overload is used, so a failed removal cannot throw out of a destructor.
  std::filesystem::remove_all(path_, ec);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

void WriteFile(const std::filesystem::path& path, const std::string& content) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

}  // namespace testing_support
