/*
 * Choosing the item quits through Quit with exit code 0.
 */
#include "platform/framework/QuitMenuItem.h"

#include "platform/framework/Application.h"

namespace framework {

void QuitMenuItem::Action() { Quit(0); }

}  // namespace framework
