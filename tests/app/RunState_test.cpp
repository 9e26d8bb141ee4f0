// The runtime puts every value of the program back when a run ends: one test's settings, screen size,
// update server, menu bar and pictures never reach the next, and nothing of a run outlives Qt.
#include "app/MenuBar1.h"
#include "app/SettingsFile.h"
#include "app/mCodeBaseGlv.h"
#include "app/mGeneralSettings.h"
#include "app/mProgramInfo.h"
#include "app/mScreenSettings.h"
#include "app/wAbout.h"
#include "app/wMain.h"
#include "platform/framework/Picture.h"
#include "tests/support/ProgramFixture.h"
#include "update/cAutoUpdate.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using RunStateTest = testing_support::ProgramFixture;

// Changes one value of each kind, keeps weak pointers to the shared objects, then ends the run.
// Weak pointers show whether the objects were destroyed without keeping them alive.
TEST_F(RunStateTest, TheEndOfARunPutsEveryProgramValueBack) {
  UseScreen(1280, 800);
  ASSERT_TRUE(Start());
  mCodeBaseGlv::pZoomSize = 640;
  mScreenSettings::StoreGeometry(300, 200, 10, 20);
  SettingsFile::toldUnwritten->insert("/nowhere/OrbiluxScreenSettings.ini");
  cAutoUpdate::UpdateHost() = "127.0.0.1:9";
  const std::weak_ptr<class MenuBar1> bar = MenuBar1().shared();
  const std::weak_ptr<framework::Picture> productLogo = ProductLogo().shared();
  const std::weak_ptr<framework::Picture> makerLogo = MakerLogo().shared();
  ASSERT_FALSE(productLogo.expired());
  ASSERT_FALSE(makerLogo.expired());
  ASSERT_EQ(mCodeBaseGlv::pMainScreenWidth, 1280);
  ASSERT_EQ(mGeneralSettings::pZoomSize, "300");

  // The test's app reference is dropped first, so nothing the test holds keeps the program alive
  // past the runtime's reset.
  app = nullptr;
  runtime.reset();

  EXPECT_EQ(mCodeBaseGlv::pMainScreenWidth, 0);
  EXPECT_EQ(mCodeBaseGlv::pMainScreenHeight, 0);
  // The zoom size goes back to 400, the program's starting value, not to 0 and not to the 640 set
  // above.
  EXPECT_EQ(mCodeBaseGlv::pZoomSize, 400);
  EXPECT_EQ(mProgramInfo::pGeneralSettingsFileName, "");
  EXPECT_EQ(mProgramInfo::pScreenSettingsFileName, "");
  EXPECT_EQ(mGeneralSettings::pZoomSize, "");
  EXPECT_EQ(mGeneralSettings::pUpdateAtStartup, "");
  EXPECT_EQ(mGeneralSettings::pControlPanel, "");
  EXPECT_EQ(mScreenSettings::pWinHeight, "");
  EXPECT_EQ(mScreenSettings::pWinWidth, "");
  EXPECT_EQ(mScreenSettings::pWinLeft, "");
  EXPECT_EQ(mScreenSettings::pWinTop, "");
  EXPECT_TRUE(SettingsFile::toldUnwritten->empty());
  // The update host comes back to the value the build was configured with, which drops the test
  // server's address.
  EXPECT_EQ(cAutoUpdate::UpdateHost(), ORBILUX_UPDATE_HOST) << "the build setting";
  EXPECT_TRUE(bar.expired()) << "the menu bar's widgets go while Qt is there";
  EXPECT_TRUE(productLogo.expired()) << "the pictures go while Qt is there";
  EXPECT_TRUE(makerLogo.expired());
}

// Holds the first run's menu bar and logo across NewRun(); because these are still alive,
// different pointers show the new run built its own instead of reusing them.
TEST_F(RunStateTest, ANewRunMakesItsOwnMenuBarAndPictures) {
  const framework::Ref<class MenuBar1> bar = MenuBar1();
  const framework::Ref<framework::Picture> logo = ProductLogo();
  ASSERT_TRUE(logo);
  NewRun();
  EXPECT_NE(MenuBar1().get(), bar.get());
  EXPECT_NE(ProductLogo().get(), logo.get());
  EXPECT_TRUE(ProductLogo()) << "read again from the bundle";
}

}  // namespace
