#include "app/mProgramInfo.h"

#include "platform/framework/FolderItem.h"

namespace mProgramInfo {

void SetConstants() {
  // The folder's absolute path ends with "/", so the names join without a separator of our own.
  pGeneralSettingsFileName =
      framework::SpecialFolder::Preferences()->AbsolutePath() + pProgramName + "GeneralSettings.ini";
  pScreenSettingsFileName =
      framework::SpecialFolder::Preferences()->AbsolutePath() + pProgramName + "ScreenSettings.ini";
}

}  // namespace mProgramInfo
