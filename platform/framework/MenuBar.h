#pragma once

#include "platform/framework/MenuItem.h"

class QMenuBar;
class QWidget;

namespace framework {

// A menu bar: its children are the menus. On this platform a menu bar lives inside each window that
// sets it; windows that share one MenuBar object each show a bar built from it.
class MenuBar : public MenuItem {};

// The Qt menu bar for a window, built from the MenuBar as it stands. Choosing an item runs its Action
// through the framework's event handling; shortcuts work while the window is active.
QMenuBar* BuildMenuBar(const Ref<MenuBar>& bar, QWidget* window);

}  // namespace framework
