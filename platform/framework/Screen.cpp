/*
 * Only index 0 answers, from the desktop's main screen size; a side of 0 or less gives nil.
 */
#include "platform/framework/Screen.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

namespace framework {

Ref<ScreenT> Screen(int index) {
  if (index != 0) return nullptr;
  const desktop::ScreenSize size = CurrentDesktop().mainScreenSize();
  if (size.width <= 0 || size.height <= 0) return nullptr;
  return New<ScreenT>(size.width, size.height);
}

}  // namespace framework
