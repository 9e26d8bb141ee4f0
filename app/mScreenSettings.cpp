/*
 * Keeps the control panel's geometry as four strings bound to the file's rows in height, width,
 * left, top order. LoadPrefs reads them and never writes defaults. SavePrefs takes the panel's
 * current geometry through StoreGeometry, which converts the numbers and writes the file.
 */
#include "app/mScreenSettings.h"

#include "app/SettingsFile.h"
#include "app/mProgramInfo.h"
#include "app/wMain.h"

namespace mScreenSettings {
namespace {

std::vector<SettingsFile::Row> Rows() {
  return {{"pWinHeight", &*pWinHeight},
          {"pWinWidth", &*pWinWidth},
          {"pWinLeft", &*pWinLeft},
          {"pWinTop", &*pWinTop}};
}

}  // namespace

void LoadPrefs() { SettingsFile::Read(mProgramInfo::pScreenSettingsFileName, Rows()); }

void SavePrefs() {
  auto panel = wMain();
  StoreGeometry(panel->Height(), panel->Width(), panel->Left(), panel->Top());
}

void StoreGeometry(int32_t height, int32_t width, int32_t left, int32_t top) {
  pWinHeight = framework::Str(height);
  pWinWidth = framework::Str(width);
  pWinLeft = framework::Str(left);
  pWinTop = framework::Str(top);
  SettingsFile::Write(mProgramInfo::pScreenSettingsFileName, Rows());
}

}  // namespace mScreenSettings
