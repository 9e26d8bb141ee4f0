#include "platform/framework/HTTPConnection.h"

#include "platform/framework/LoadedModule.h"

namespace framework {
namespace {

using MakeFunction = HTTPConnection* (*)();

// Once loaded the module stays: Qt may still hold objects of it waiting for deletion.
MakeFunction LoadModule() {
  LoadedModule module("liborbilux_http.so");
  const auto make = reinterpret_cast<MakeFunction>(module.Symbol("orbilux_make_http_connection"));
  if (make) module.KeepForever();
  return make;
}

}  // namespace

std::unique_ptr<HTTPConnection> HTTPConnection::Make() {
  static const MakeFunction make = LoadModule();
  return std::unique_ptr<HTTPConnection>(make ? make() : nullptr);
}

}  // namespace framework
