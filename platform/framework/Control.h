#pragma once

#include "platform/framework/Text.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace framework {

// A control at a fixed place and size in its window's content, in the window's own pixels. Controls do
// not follow the window's size: resizing a window neither moves nor stretches them. The Qt widget
// belongs to the window once the control is added; the control only points at it.
class Control {
 public:
  virtual ~Control();
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  String Name;

  int Left() const;
  void Left(int left);
  int Top() const;
  void Top(int top);
  int Width() const;
  void Width(int width);
  int Height() const;
  void Height(int height);
  void Place(int left, int top, int width, int height);

  bool Enabled() const;
  void Enabled(bool enabled);
  bool Visible() const;
  void Visible(bool visible);

  // "System" is the desktop's UI font, "SmallSystem" a size smaller; other names go through fontconfig.
  // A size of 0 is the font's default size.
  String TextFont() const { return textFont_; }
  void TextFont(const String& name);
  int TextSize() const { return textSize_; }
  void TextSize(int size);
  bool Bold() const { return bold_; }
  void Bold(bool bold);

  // Raised when the keyboard focus moves from this control to another control of the same window. A
  // window that merely stops being the active one does not raise it, so a check that shows a dialog
  // cannot come back each time the user switches windows.
  std::function<void()> LostFocus;

  // Tab visits the controls that take the focus in the order of their TabIndex (creation order among
  // equals).
  int TabIndex() const { return tabIndex_; }
  void TabIndex(int index) { tabIndex_ = index; }

  bool HasFocus() const;
  void SetFocus();

  QWidget* NativeWidget() const { return widget_; }

 protected:
  explicit Control(QWidget* widget);
  void ApplyFont();

 private:
  QPointer<QWidget> widget_;
  QPointer<QObject> watcher_;
  String textFont_ = "System";
  int textSize_ = 0;
  bool bold_ = false;
  int tabIndex_ = 0;
};

}  // namespace framework
