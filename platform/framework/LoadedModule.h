#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace framework {

// A module of the program (a shared library of its own, loaded with dlopen), held open while this object
// lives. Modules keep what few uses need (the network library, libjpeg) out of every start of the program.
// They lie next to the program; the other programs of the build (tests, benchmarks) find them in the
// build folder. (Not through the run-time search path: a sanitizer's dlopen searches its own.)
class LoadedModule {
 public:
  // The module of that file name, from the first folder that holds one that loads; not open when none
  // does, with the loader's reason in Error().
  explicit LoadedModule(const std::string& fileName);
  ~LoadedModule();
  LoadedModule(const LoadedModule&) = delete;
  LoadedModule& operator=(const LoadedModule&) = delete;

  bool IsOpen() const { return handle_ != nullptr; }
  const std::string& Error() const { return error_; }
  // The address of a function the module exports, or null.
  void* Symbol(const char* name) const;
  // Keeps the module loaded for the rest of the process, after this object is gone.
  void KeepForever() { handle_ = nullptr; }

  // Where modules are looked for; the default (empty) is next to the program, then the build folder.
  // Tests point it at a folder without modules to see what a broken installation does.
  static void LookIn(std::vector<std::filesystem::path> folders);

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace framework
