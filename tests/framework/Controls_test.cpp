#include "platform/desktop/virtual/VirtualDesktop.h"
#include "platform/framework/Application.h"
#include "platform/framework/EditField.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/Runtime.h"
#include "platform/framework/Slider.h"
#include "platform/framework/Window.h"
#include "tests/support/QtTestApp.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QSlider>

#include <gtest/gtest.h>

using namespace framework;

TEST(EditMaskTest, DigitsUpToTheMaskAndTheLimit) {
  const struct {
    const char* mask;
    int limit;
    const char* text;
    bool allowed;
  } cases[] = {
      {"###", 3, "", true},          {"###", 3, "3", true},     {"###", 3, "300", true},
      {"###", 3, "3000", false},     {"###", 3, "3a", false},   {"###", 3, "-3", false},
      {"###", 3, " 3", false},       {"###", 2, "300", false},  {"", 0, "anything", true},
      {"", 3, "abcd", false},        {"##-#", 0, "12-3", true}, {"##-#", 0, "1213", false},
      {"###", 3, "\xd9\xa3", false},  // an Arabic-Indic digit is not one of ours
  };
  for (const auto& c : cases)
    EXPECT_EQ(EditMaskAllows(c.mask, c.limit, c.text), c.allowed)
        << c.mask << " " << c.limit << " " << c.text;
}

TEST(ShortcutTextTest, CmdIsControl) {
  EXPECT_EQ(QtShortcutText("Cmd+Q"), "Ctrl+Q");
  EXPECT_EQ(QtShortcutText("Cmd+Shift+Z"), "Ctrl+Shift+Z");
  EXPECT_EQ(QtShortcutText("Alt+F4"), "Alt+F4");
  EXPECT_EQ(QtShortcutText(""), "");
}

namespace {

class wFields : public Window {
 public:
  void CreateControls() override {
    edtSize = AddControl<EditField>(10, 10, 56, 21);
    edtSize->Mask("###");
    edtSize->LimitText(3);
    edtSize->LostFocus = [this] { ++lostFocus; };
    slideSize = AddControl<Slider>(10, 40, 150, 16);
    slideSize->Minimum(200);
    slideSize->Maximum(800);
    slideSize->Value(300);
    slideSize->ValueChanged = [this] { changes.push_back(slideSize->Value()); };
  }
  Ref<EditField> edtSize;
  Ref<Slider> slideSize;
  int lostFocus = 0;
  std::vector<int> changes;
};

const SingleInstance<wFields> fields;

class ControlsTest : public ::testing::Test {
 protected:
  ControlsTest() { testing_support::EnsureQtApp(); }
  desktop::VirtualDesktop desk;
  Runtime runtime{desk};
};

QLineEdit* LineOf(const Ref<EditField>& field) { return static_cast<QLineEdit*>(field->NativeWidget()); }

}  // namespace

TEST_F(ControlsTest, EditFieldShowsProgramTextAsItIsAndTypingFollowsTheMask) {
  auto window = fields();
  window->edtSize->Text("1000");
  EXPECT_EQ(window->edtSize->Text(), "1000") << "the program's text is not cut";
  window->edtSize->Text("");
  LineOf(window->edtSize)->insert("4a");
  EXPECT_EQ(window->edtSize->Text(), "");
  LineOf(window->edtSize)->insert("45");
  LineOf(window->edtSize)->insert("67");
  EXPECT_EQ(window->edtSize->Text(), "45");
  LineOf(window->edtSize)->insert("6");
  EXPECT_EQ(window->edtSize->Text(), "456");
  window->Close();
}

TEST_F(ControlsTest, LostFocusOnlyWhenTheFocusMovesWithinTheWindow) {
  auto window = fields();
  for (auto reason : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason, Qt::TabFocusReason,
                      Qt::MouseFocusReason, Qt::OtherFocusReason}) {
    QFocusEvent event(QEvent::FocusOut, reason);
    QCoreApplication::sendEvent(window->edtSize->NativeWidget(), &event);
  }
  EXPECT_EQ(window->lostFocus, 3);
  window->Close();
}

TEST_F(ControlsTest, SliderRaisesValueChangedForTheUserOnly) {
  auto window = fields();
  window->slideSize->Value(1000);
  EXPECT_EQ(window->slideSize->Value(), 800) << "the thumb stays at the end";
  window->slideSize->Value(400);
  EXPECT_TRUE(window->changes.empty());
  auto* bar = static_cast<QSlider*>(window->slideSize->NativeWidget());
  bar->setSliderPosition(650);  // what dragging the thumb does
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(window->changes, (std::vector<int>{650, 651}));
  window->Close();
}

TEST_F(ControlsTest, EditItemsAreEnabledOnlyWhenTheyCanActOnTheFocusedField) {
  auto window = fields();
  auto bar = New<framework::MenuBar>();
  auto edit = New<MenuItem>();
  edit->Name = "EditMenu";
  edit->Text = "&Edit";
  bar->Append(edit);
  for (const char* name : {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}) {
    auto item = New<MenuItem>();
    item->Name = name;
    item->Text = name;
    edit->Append(item);
  }
  window->MenuBar(bar);
  auto* menu = window->NativeWindow()->findChild<QMenu*>("EditMenu");
  ASSERT_NE(menu, nullptr);
  auto enabled = [&] {
    emit menu->aboutToShow();
    std::string states;
    for (QAction* action : menu->actions()) states += action->isEnabled() ? '1' : '0';
    return states;
  };
  QApplication::clipboard()->setText("5");
  window->NativeWindow()->activateWindow();
  window->edtSize->SetFocus();
  testing_support::ProcessEvents();
  if (!window->edtSize->HasFocus()) GTEST_SKIP() << "this Qt platform gives no focus";
  window->edtSize->Text("");
  EXPECT_EQ(enabled(), "000100") << "undo cut copy paste delete select-all, on an empty field";
  LineOf(window->edtSize)->insert("12");
  LineOf(window->edtSize)->selectAll();
  EXPECT_EQ(enabled(), "111111");
  window->NativeWindow()->findChild<QAction*>("EditCut")->trigger();
  EXPECT_EQ(window->edtSize->Text(), "");
  EXPECT_EQ(QApplication::clipboard()->text(), "12");
  window->NativeWindow()->findChild<QAction*>("EditUndo")->trigger();
  EXPECT_EQ(window->edtSize->Text(), "12");
  window->Close();
}
