#include "tests/support/ProgramFixture.h"

#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "app/mScreenSettings.h"
#include "tests/support/QtTestApp.h"

namespace testing_support {

void ResetProgramGlobals() {
  mCodeBaseGlv::pMainScreenWidth = 0;
  mCodeBaseGlv::pMainScreenHeight = 0;
  mCodeBaseGlv::pZoomSize = 400;
  mProgramInfo::pGeneralSettingsFileName.clear();
  mProgramInfo::pScreenSettingsFileName.clear();
  mGeneralSettings::pZoomSize.clear();
  mGeneralSettings::pUpdateAtStartup.clear();
  mGeneralSettings::pControlPanel.clear();
  mScreenSettings::pWinHeight.clear();
  mScreenSettings::pWinWidth.clear();
  mScreenSettings::pWinLeft.clear();
  mScreenSettings::pWinTop.clear();
}

ProgramFixture::ProgramFixture() {
  EnsureQtApp();
  ResetProgramGlobals();
  desk = std::make_unique<desktop::VirtualDesktop>(desktop::ScreenSize{1440, 900});
  runtime = std::make_unique<framework::Runtime>(*desk);
}

ProgramFixture::~ProgramFixture() {
  app = nullptr;
  runtime.reset();
  desk.reset();
  ResetProgramGlobals();
}

void ProgramFixture::UseScreen(int width, int height) {
  runtime.reset();
  desk = std::make_unique<desktop::VirtualDesktop>(desktop::ScreenSize{width, height});
  runtime = std::make_unique<framework::Runtime>(*desk);
}

bool ProgramFixture::Start() {
  app = framework::New<Orbilux>();
  return runtime->Start(app);
}

void ProgramFixture::ProcessEvents() { testing_support::ProcessEvents(); }

}  // namespace testing_support
