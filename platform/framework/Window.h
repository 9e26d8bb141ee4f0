#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <memory>
#include <vector>

class QWidget;

namespace framework {

class Control;
class MenuBar;
class WindowWidget;

// A window of the program. A window class fills in Layout (the window's properties) and CreateControls
// (its controls), and the events it wants. Windows are made and opened through OpenWindow or a
// single-instance accessor (SingleInstance); the framework keeps an open window alive until it closes.
//
// Sizes and places are in the window's own (logical) pixels, which follow the desktop's scale factor.
// Width, Height, Left and Top are those of the window's content, the area where the controls lie: the
// menu bar, when the window has one, lies above it inside the frame. Left and Top are the content's place
// on the main screen, read and written alike, so a window put back where it was read stays exactly there
// whatever frame the window manager draws around it.
class Window : public std::enable_shared_from_this<Window> {
 public:
  Window();
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  virtual void Layout() {}
  virtual void CreateControls() {}

  // Raised once the window is built, before it first shows.
  virtual void Event_Open() {}
  // Raised whenever the window closes, whatever closed it, while its size and place can still be read.
  virtual void Event_Close() {}
  // Raised when the window manager asks to close the window (its close box, Alt+F4, a taskbar menu);
  // answer True to keep it open. Closes that the program makes raise only Close.
  virtual bool Event_CancelClose() { return false; }

  String Title() const;
  void Title(const String& title);
  int Width() const;
  void Width(int width);
  int Height() const;
  void Height(int height);
  int MinWidth() const { return minWidth_; }
  void MinWidth(int width);
  int MinHeight() const { return minHeight_; }
  void MinHeight(int height);
  int MaxWidth() const { return maxWidth_; }
  void MaxWidth(int width);
  int MaxHeight() const { return maxHeight_; }
  void MaxHeight(int height);
  int Left() const;
  void Left(int left);
  int Top() const;
  void Top(int top);

  // 0 a titled document window; 8 a fixed-size dialog window.
  int Frame() const { return frame_; }
  void Frame(int frame);
  bool CloseButton() const { return closeButton_; }
  void CloseButton(bool has);
  bool MinimizeButton() const { return minimizeButton_; }
  void MinimizeButton(bool has);
  bool MaximizeButton() const { return maximizeButton_; }
  void MaximizeButton(bool has);
  bool Resizeable() const { return resizeable_; }
  void Resizeable(bool resizeable);
  // Whether the window shows when it opens; afterwards, whether it is shown.
  bool Visible() const;
  void Visible(bool visible);

  Ref<framework::MenuBar> MenuBar() const { return menuBar_; }
  void MenuBar(const Ref<framework::MenuBar>& bar);

  // Shows the window and brings it to the front.
  void Show();
  // Closes the window: Close is raised, the window goes from the screen, and it cannot be shown again.
  void Close();
  bool IsOpen() const { return open_; }

  // The controls in the order they were added.
  const std::vector<Ref<Control>>& Controls() const { return controls_; }

  // For the framework and tests: the top-level Qt widget, and the widget the controls lie in.
  QWidget* NativeWindow() const;
  QWidget* Content() const;

  // Quitting closes every open window, front first, each raising Close.
  static void CloseAll();
  // A runtime's start and end drop the windows without events.
  static void ForgetAll();

 protected:
  // Adds a control at its place in the content; the window keeps it for its whole life.
  template <class C>
  Ref<C> AddControl(int left, int top, int width, int height) {
    Ref<C> control = New<C>();
    Attach(control, left, top, width, height);
    return control;
  }

 private:
  friend class WindowWidget;
  friend void OpenWindow(const Ref<Window>& window);

  void Attach(const Ref<Control>& control, int left, int top, int width, int height);
  void ApplyFlags();
  void ApplySizeLimits();
  void Resize(int width, int height);
  void ApplyTabOrder();
  int MenuHeight() const;
  void PlaceContent(int left, int top, int width, int height);
  void CloseRequested();
  void KeyDefault(bool cancel);

  std::unique_ptr<WindowWidget, void (*)(WindowWidget*)> widget_;
  std::vector<Ref<Control>> controls_;
  Ref<framework::MenuBar> menuBar_;
  int minWidth_ = 64;
  int minHeight_ = 64;
  int maxWidth_ = 32000;
  int maxHeight_ = 32000;
  int frame_ = 0;
  bool closeButton_ = true;
  bool minimizeButton_ = true;
  bool maximizeButton_ = true;
  bool resizeable_ = true;
  bool visible_ = true;
  bool open_ = false;
  bool closing_ = false;
};

// Builds and opens a new window: Layout, CreateControls, the Open event, then it shows when Visible.
void OpenWindow(const Ref<Window>& window);

// The open windows, front first as far as the program knows (the last shown first).
std::vector<Ref<Window>> OpenWindows();

// The single-instance accessor, one global object per window class: `inline const
// SingleInstance<class wMain> wMain;` gives `wMain()` and `wMain->Show()`. It answers the open window of
// that class, or else a new one, built and opened (so a caller that only wants to close the window
// opens one first). A closed window is never answered.
template <class W>
class SingleInstance {
 public:
  Ref<W> operator()() const {
    for (const Ref<Window>& window : OpenWindows())
      if (auto found = std::dynamic_pointer_cast<W>(window.shared())) return Ref<W>(found);
    Ref<W> window = New<W>();
    OpenWindow(window);
    return window;
  }
  Ref<W> operator->() const { return (*this)(); }
};

}  // namespace framework
