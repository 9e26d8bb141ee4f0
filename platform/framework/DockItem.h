#pragma once

#include "platform/framework/Graphics.h"
#include "platform/framework/PicturePixels.h"
#include "platform/framework/Ref.h"

#include <QImage>

#include <memory>

namespace framework {

// The application's dock icon. Drawing goes to a copy of the icon; UpdateNow shows that copy as the
// application's icon, ResetIcon goes back to the normal icon.
class DockItemT {
 public:
  DockItemT();
  Ref<framework::Graphics> Graphics();
  void UpdateNow();
  void ResetIcon();

 private:
  std::shared_ptr<PicturePixels> icon_;
  Ref<framework::Graphics> graphics_;
};

}  // namespace framework
