/*
 * Keeps its own copy of the desktop's default dock icon. Graphics draws into that copy, UpdateNow
 * sends it to the desktop, and ResetIcon writes the default pixels back into it.
 */
#include "platform/framework/DockItem.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

namespace framework {

DockItemT::DockItemT() : icon_(std::make_shared<PicturePixels>(CurrentDesktop().defaultDockIcon())) {}

Ref<Graphics> DockItemT::Graphics() {
  if (!graphics_) graphics_ = New<framework::Graphics>(icon_);
  return graphics_;
}

void DockItemT::UpdateNow() { CurrentDesktop().setDockIcon(icon_->Read()); }

void DockItemT::ResetIcon() { icon_->Write() = CurrentDesktop().defaultDockIcon(); }

}  // namespace framework
