#include "platform/kit/UseMBSCFPlugin.h"

namespace kit {

void UseMBSCFPlugin() {}

}  // namespace kit
