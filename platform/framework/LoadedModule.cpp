/*
 * Opens a shared library by file name with dlopen, trying each folder in turn. It keeps the handle
 * until destruction and looks up symbols in it. The folders are the ones set by LookIn, or, when
 * none are set, the program's own folder followed by the build-time module folder.
 */
#include "platform/framework/LoadedModule.h"

#include "platform/framework/RuntimeValue.h"

#include <system_error>

#include <dlfcn.h>

namespace framework {
namespace {

RuntimeValue<std::vector<std::filesystem::path>> gFolders;

std::vector<std::filesystem::path> Folders() {
  // A list set by LookIn replaces both default folders.
  if (!gFolders->empty()) return gFolders;
  std::vector<std::filesystem::path> folders;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  // When /proc/self/exe cannot be read, only the build folder is searched.
  if (!error) folders.push_back(program.parent_path());
  folders.emplace_back(ORBILUX_MODULE_DIR);
  return folders;
}

}  // namespace

LoadedModule::LoadedModule(const std::string& fileName) {
  for (const std::filesystem::path& folder : Folders()) {
    // RTLD_NOW resolves every symbol at open, so a module with unresolved symbols fails here, and
    // the next folder is tried.
    handle_ = ::dlopen((folder / fileName).c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return;
    // The first folder's reason is the telling one: the module is missing there, or there but broken.
    if (error_.empty())
      if (const char* reason = ::dlerror()) error_ = reason;
  }
}

LoadedModule::~LoadedModule() {
  if (handle_) ::dlclose(handle_);
}

// Null when no folder gave a loadable module.
void* LoadedModule::Symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

void LoadedModule::LookIn(std::vector<std::filesystem::path> folders) { gFolders = std::move(folders); }

}  // namespace framework
