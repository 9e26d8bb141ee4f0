#include "app/mGeneralSettings.h"

#include "app/SettingsFile.h"
#include "app/mProgramInfo.h"

namespace mGeneralSettings {
namespace {

// Line n of the file holds the element of row n.
std::vector<SettingsFile::Row> Rows() {
  return {{"pZoomSize", &*pZoomSize},
          {"pUpdateAtStartup", &*pUpdateAtStartup},
          {"pControlPanel", &*pControlPanel}};
}

}  // namespace

void LoadPrefs() {
  pZoomSize = "300";
  pUpdateAtStartup = "TRUE";
  pControlPanel = "TRUE";
  // Only a file that is not there at all gets the defaults written.
  if (SettingsFile::Read(mProgramInfo::pGeneralSettingsFileName, Rows()) == SettingsFile::Outcome::Absent)
    SavePrefs(pZoomSize, pUpdateAtStartup, pControlPanel);
}

void SavePrefs(const framework::String& zoomSize, const framework::String& updateAtStartup,
               const framework::String& controlPanel) {
  pZoomSize = zoomSize;
  pUpdateAtStartup = updateAtStartup;
  pControlPanel = controlPanel;
  SettingsFile::Write(mProgramInfo::pGeneralSettingsFileName, Rows());
}

}  // namespace mGeneralSettings
