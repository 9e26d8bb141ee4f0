#include "platform/kit/OverlayWindowMBS.h"

namespace kit {

OverlayWindowMBS::OverlayWindowMBS() = default;
OverlayWindowMBS::~OverlayWindowMBS() = default;
int32_t OverlayWindowMBS::Create(int32_t, int32_t, int32_t, int32_t) { return kNoSurface; }
void OverlayWindowMBS::InstallEventHandler() {}
void OverlayWindowMBS::AttachToWindow(const framework::Ref<framework::Window>& parent, bool) {
  parent_ = parent;
}
void OverlayWindowMBS::Show() {}
framework::Ref<CGContextMBS> OverlayWindowMBS::Context() {
  if (!context_) context_ = framework::New<CGContextMBS>(rect_.width, rect_.height);
  return context_;
}
void OverlayWindowMBS::Left(int32_t value) { rect_.left = value; }
void OverlayWindowMBS::Top(int32_t value) { rect_.top = value; }
void OverlayWindowMBS::Width(int32_t value) { rect_.width = value; }
void OverlayWindowMBS::Height(int32_t value) { rect_.height = value; }
void OverlayWindowMBS::Close() {}
void OverlayWindowMBS::IgnoreClicks(bool ignore) { ignoreClicks_ = ignore; }
bool OverlayWindowMBS::Event_MouseDown(float, float, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindowMBS::Event_MouseUp(float, float, int32_t, int32_t, int32_t) { return false; }
bool OverlayWindowMBS::Event_MouseMoved(float, float, int32_t, float, float) { return false; }
bool OverlayWindowMBS::Event_MouseDragged(float, float, int32_t, float, float, int32_t) { return false; }
void OverlayWindowMBS::overlayMouse(const desktop::OverlayMouseEvent&) {}
void OverlayWindowMBS::applyGeometry() {}
int32_t OverlayWindowMBS::clickCountFor(const desktop::OverlayMouseEvent&) { return 1; }

}  // namespace kit
