#include "platform/framework/Application.h"

#include "platform/framework/DockItem.h"

namespace framework {

Application::Application() = default;
Application::~Application() = default;

bool Application::Event_UnhandledException(RuntimeException&) { return false; }

Ref<DockItemT> Application::DockItem() {
  if (!dockItem_) dockItem_ = New<DockItemT>();
  return dockItem_;
}

}  // namespace framework
