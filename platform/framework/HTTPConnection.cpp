#include "platform/framework/HTTPConnection.h"

#include <filesystem>
#include <system_error>

#include <dlfcn.h>

namespace framework {
namespace {

constexpr const char* kModuleName = "liborbilux_http.so";

using MakeFunction = HTTPConnection* (*)();

// The module lies next to the program; the other programs of the build (tests, benchmarks) find it in the
// build folder. (Not through the run-time search path: a sanitizer's dlopen searches its own.) Once
// loaded it stays: Qt may still hold objects of it waiting for deletion.
MakeFunction LoadModule() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  void* module = nullptr;
  if (!error) module = ::dlopen((program.parent_path() / kModuleName).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module)
    module = ::dlopen((std::filesystem::path(ORBILUX_HTTP_MODULE_DIR) / kModuleName).c_str(),
                      RTLD_NOW | RTLD_LOCAL);
  if (!module) return nullptr;
  return reinterpret_cast<MakeFunction>(::dlsym(module, "orbilux_make_http_connection"));
}

}  // namespace

std::unique_ptr<HTTPConnection> HTTPConnection::Make() {
  static const MakeFunction make = LoadModule();
  return std::unique_ptr<HTTPConnection>(make ? make() : nullptr);
}

}  // namespace framework
