// The kit's status item and menu on the virtual desktop: what the desktop is told, and which item's
// Action a choice raises.
#include "platform/kit/NSStatusItemMBS.h"
#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/Runtime.h"
#include "platform/kit/NSMenuMBS.h"
#include "tests/support/QtTestApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using framework::New;
using framework::Ref;

// Logs its title whenever its Action is raised. The flags make the Action call Quit or throw after
// logging.
class RecordingItem : public kit::NSMenuItemMBS {
 public:
  explicit RecordingItem(std::vector<std::string>* log) : log_(log) {}
  void Event_Action() override {
    log_->push_back(Title());
    // The test expects "after quit" never to appear, so Quit must end the running action rather
    // than return into it.
    if (quits) {
      framework::Quit(0);
      log_->push_back("after quit");
    }
    if (throws) throw framework::NilObjectException();
  }
  bool quits = false;
  bool throws = false;

 private:
  std::vector<std::string>* log_;
};

// Records the class name of each exception that reaches the application, and returns true.
class Catcher : public framework::Application {
 public:
  std::vector<std::string> caught;
  bool Event_UnhandledException(framework::RuntimeException& error) override {
    caught.push_back(error.ClassName());
    return true;
  }
};

class StatusItemTest : public ::testing::Test {
 protected:
  StatusItemTest() {
    testing_support::EnsureQtApp();
    runtime = std::make_unique<framework::Runtime>(desk);
  }
  // Members are destroyed in reverse order, so log would go before runtime. Resetting the runtime
  // here ends it while every member still exists.
  ~StatusItemTest() override { runtime.reset(); }

  // Each item logs into the fixture's log, so a test reads which Actions ran, in order.
  Ref<RecordingItem> Item(const std::string& title) {
    auto item = New<RecordingItem>(&log);
    item->CreateMenuItem(title, "");
    return item;
  }
  Ref<kit::NSMenuMBS> MenuOf(std::initializer_list<Ref<RecordingItem>> items) {
    auto menu = New<kit::NSMenuMBS>("");
    for (const auto& item : items) menu->addItem(item);
    return menu;
  }
  // These are the titles as the desktop shows them, not as the kit's menu holds them.
  std::vector<QString> ShownTitles() const {
    std::vector<QString> titles;
    for (const auto& entry : desk.statusMenu()) titles.push_back(entry.title);
    return titles;
  }

  desktop::VirtualDesktop desk{{800, 600}};
  std::unique_ptr<framework::Runtime> runtime;
  std::vector<std::string> log;
};

}  // namespace

TEST_F(StatusItemTest, CreateMenuAnswersWhetherTheDesktopHasATray) {
  // The desktop is told to refuse status items, so CreateMenu must report false and leave no item.
  desk.refuseStatusItem(true);
  auto refused = New<kit::NSStatusItemMBS>();
  EXPECT_FALSE(refused->CreateMenu());
  EXPECT_FALSE(desk.statusItemExists());

  desk.refuseStatusItem(false);
  auto item = New<kit::NSStatusItemMBS>();
  EXPECT_TRUE(item->CreateMenu());
  EXPECT_TRUE(desk.statusItemExists());
}

TEST_F(StatusItemTest, WhatWasSetBeforeCreateMenuIsShownAfterIt) {
  // Title, highlight mode and menu are all set before any desktop item exists, then sent when
  // CreateMenu succeeds.
  auto status = New<kit::NSStatusItemMBS>();
  status->Title("Ox");
  status->HighlightMode(true);
  status->Menu(MenuOf({Item("One"), Item("Two")}));
  EXPECT_FALSE(desk.statusItemExists());
  ASSERT_TRUE(status->CreateMenu());
  EXPECT_EQ(desk.statusItemTitle(), "Ox");
  EXPECT_TRUE(desk.statusItemHighlights());
  EXPECT_EQ(ShownTitles(), (std::vector<QString>{"One", "Two"}));

  // And what is set afterwards goes straight to the desktop, items added to the shown menu included.
  status->Title("Ox & Co");
  status->Menu()->addItem(Item("Three"));
  EXPECT_EQ(desk.statusItemTitle(), "Ox & Co");
  EXPECT_EQ(ShownTitles(), (std::vector<QString>{"One", "Two", "Three"}));
}

TEST_F(StatusItemTest, AChoiceRaisesTheActionOfThatItemOnly) {
  auto status = New<kit::NSStatusItemMBS>();
  ASSERT_TRUE(status->CreateMenu());
  auto same = Item("Same");
  auto off = Item("Off");
  // Two items share the title "Same". Index 2 is the second of them, a different object from same
  // at index 1, and only that object's Action runs.
  status->Menu(MenuOf({Item("First"), same, Item("Same"), off}));
  off->Enabled(false);
  // The menu is set again so that the desktop shows it with off disabled.
  status->Menu(status->Menu());  // shown again with the disabled item

  desk.chooseStatusItem(2);
  desk.chooseStatusItem(0);
  desk.chooseStatusItem(3);  // disabled: the menu does not offer it
  desk.chooseStatusItem(4);  // off the end
  desk.chooseStatusItem(-1);
  EXPECT_EQ(log, (std::vector<std::string>{"Same", "First"}));
  EXPECT_FALSE(desk.statusMenu()[3].enabled);

  // Disabled after the menu was shown: still not raised.
  same->Enabled(false);
  desk.chooseStatusItem(1);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(StatusItemTest, QuitInAnActionEndsThatActionAndAnErrorReachesTheApplication) {
  auto catcher = New<Catcher>();
  // Starting the runtime with the catcher is what makes an exception thrown by an Action reach
  // Event_UnhandledException.
  ASSERT_TRUE(runtime->Start(catcher));
  auto status = New<kit::NSStatusItemMBS>();
  ASSERT_TRUE(status->CreateMenu());
  auto failing = Item("Failing");
  failing->throws = true;
  auto quitting = Item("Quit");
  quitting->quits = true;
  status->Menu(MenuOf({failing, quitting}));

  desk.chooseStatusItem(0);
  EXPECT_EQ(catcher->caught, (std::vector<std::string>{"NilObjectException"}));
  // The quitting Action requests the quit with exit code 0 and runs nothing after the Quit call.
  desk.chooseStatusItem(1);
  EXPECT_EQ(log, (std::vector<std::string>{"Failing", "Quit"})) << "nothing after Quit runs";
  EXPECT_TRUE(runtime->QuitRequested());
  EXPECT_EQ(runtime->ExitCode(), 0);
}

TEST_F(StatusItemTest, TheLastItemMadeOwnsTheDesktopsItemAndAGoneOneLeavesNothingBehind) {
  auto first = New<kit::NSStatusItemMBS>();
  ASSERT_TRUE(first->CreateMenu());
  first->Menu(MenuOf({Item("First's")}));
  // The second CreateMenu takes over the desktop's single item, so index 0 now raises Second's
  // item and the first object's title no longer reaches the desktop.
  auto second = New<kit::NSStatusItemMBS>();
  ASSERT_TRUE(second->CreateMenu());
  second->Menu(MenuOf({Item("Second's")}));
  first->Title("stale");
  EXPECT_NE(desk.statusItemTitle(), "stale");
  desk.chooseStatusItem(0);
  EXPECT_EQ(log, (std::vector<std::string>{"Second's"}));

  // Dropping the first object must not remove the item the second one owns.
  first = nullptr;
  desk.chooseStatusItem(0);
  EXPECT_EQ(log.size(), 2u) << "the owner stays after another object goes";
  second = nullptr;
  desk.chooseStatusItem(0);  // the item's object is gone: nothing happens
  EXPECT_EQ(log.size(), 2u);
}
