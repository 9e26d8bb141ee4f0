#include "platform/framework/Window.h"

#include "platform/framework/Application.h"
#include "platform/framework/Control.h"
#include "platform/framework/MenuBar.h"
#include "platform/framework/PushButton.h"
#include "platform/framework/RuntimeValue.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace framework {
namespace {

// Open windows, front first: the framework holds them, a window lives while it is open. Closed windows
// wait in the second list until the event loop comes back, so that a window closed from its own event
// handler (a button's Action) is not destroyed under it. A runtime's start and end drop both, the open
// ones without events.
class WindowLists final : public RuntimeStatePart {
 public:
  std::vector<Ref<Window>> open;
  std::vector<Ref<Window>> closed;

 private:
  void PutBack() override { Window::ForgetAll(); }
};

WindowLists gWindows;

std::vector<Ref<Window>>& Registry() { return gWindows.open; }
std::vector<Ref<Window>>& Closed() { return gWindows.closed; }

void ReleaseLater(Ref<Window> window) {
  Closed().push_back(std::move(window));
  if (Closed().size() == 1 && QCoreApplication::instance())
    QTimer::singleShot(0, QCoreApplication::instance(), [] { Closed().clear(); });
}

void BringToFront(Window* window) {
  auto& windows = Registry();
  auto it =
      std::find_if(windows.begin(), windows.end(), [&](const Ref<Window>& w) { return w.get() == window; });
  if (it == windows.end() || it == windows.begin()) return;
  Ref<Window> keep = *it;
  windows.erase(it);
  windows.insert(windows.begin(), keep);
}

// Main-screen coordinates to Qt's virtual desktop and back.
QPoint MainScreenOrigin() {
  QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().topLeft() : QPoint();
}

// The program may ask for any place and size a 32-bit integer holds (a settings file says what it likes);
// Qt and the X server take far less, and the sums with the menu bar and the screen's origin must not
// overflow. Sums are made in 64 bits and kept within what a widget's place and size may be.
int Bounded(int64_t value, int64_t lowest = -QWIDGETSIZE_MAX, int64_t highest = QWIDGETSIZE_MAX) {
  return static_cast<int>(std::clamp(value, lowest, highest));
}
int BoundedSize(int64_t value) { return Bounded(value, 1, QWIDGETSIZE_MAX); }

void DeleteWidget(WindowWidget* widget);

}  // namespace

// The top-level widget: the menu bar on top, the content beneath, laid out by hand so that the content's
// place is known exactly.
class WindowWidget : public QWidget {
 public:
  explicit WindowWidget(Window& owner) : owner_(owner), content_(new QWidget(this)) {
    content_->setObjectName("content");
  }

  QWidget* content() const { return content_; }
  QMenuBar* menuBar() const { return menuBar_; }
  void setMenuBar(QMenuBar* bar) {
    delete menuBar_;
    menuBar_ = bar;
    if (bar) bar->show();
    layoutParts();
  }
  int menuHeight() const { return menuBar_ ? menuBar_->sizeHint().height() : 0; }
  void forgetOwner() { owner_alive_ = false; }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    layoutParts();
    QWidget::resizeEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    // The window goes only through Window::Close, which raises Close first.
    event->ignore();
    if (owner_alive_) owner_.CloseRequested();
  }
  void keyPressEvent(QKeyEvent* event) override {
    const auto modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (owner_alive_ && modifiers == Qt::NoModifier) {
      if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        owner_.KeyDefault(false);
        return;
      }
      if (event->key() == Qt::Key_Escape) {
        owner_.KeyDefault(true);
        return;
      }
    }
    QWidget::keyPressEvent(event);
  }

 private:
  void layoutParts() {
    const int bar = menuHeight();
    if (menuBar_) menuBar_->setGeometry(0, 0, width(), bar);
    content_->setGeometry(0, bar, width(), std::max(0, height() - bar));
  }

  Window& owner_;
  bool owner_alive_ = true;
  QWidget* content_;
  QMenuBar* menuBar_ = nullptr;
};

namespace {
void DeleteWidget(WindowWidget* widget) {
  if (!widget) return;
  widget->forgetOwner();
  widget->hide();
  // Qt may still be delivering an event to it; without an application it can only be left alone.
  if (QCoreApplication::instance()) widget->deleteLater();
}
}  // namespace

Window::Window() : widget_(new WindowWidget(*this), &DeleteWidget) {
  widget_->resize(100, 100);
  ApplySizeLimits();
}

Window::~Window() = default;

QWidget* Window::NativeWindow() const { return widget_.get(); }
QWidget* Window::Content() const { return widget_->content(); }

String Window::Title() const { return widget_->windowTitle().toStdString(); }
void Window::Title(const String& title) { widget_->setWindowTitle(QString::fromStdString(title)); }

int Window::MenuHeight() const { return widget_->menuHeight(); }

int Window::Width() const { return widget_->width(); }
int Window::Height() const { return widget_->height() - MenuHeight(); }
int Window::Left() const { return widget_->geometry().x() - MainScreenOrigin().x(); }
int Window::Top() const { return widget_->geometry().y() + MenuHeight() - MainScreenOrigin().y(); }

void Window::PlaceContent(int left, int top, int width, int height) {
  const QPoint origin = MainScreenOrigin();
  const int bar = MenuHeight();
  // setGeometry places the client area (Qt tells the window manager to keep the client where it is put,
  // static gravity); move() would place the frame and drift by its size on every round trip.
  widget_->setGeometry(Bounded(int64_t{left} + origin.x()), Bounded(int64_t{top} - bar + origin.y()),
                       BoundedSize(width), BoundedSize(int64_t{height} + bar));
}

void Window::Resize(int width, int height) {
  // The limits of the old size must not clamp the new one; they come back at once, and a resizable
  // window below its minimum grows to it.
  widget_->setMinimumSize(0, 0);
  widget_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  widget_->resize(BoundedSize(width), BoundedSize(int64_t{height} + MenuHeight()));
  ApplySizeLimits();
}
void Window::Width(int width) { Resize(width, Height()); }
void Window::Height(int height) { Resize(Width(), height); }
void Window::Left(int left) { PlaceContent(left, Top(), Width(), Height()); }
void Window::Top(int top) { PlaceContent(Left(), top, Width(), Height()); }

void Window::MinWidth(int width) {
  minWidth_ = width;
  ApplySizeLimits();
}
void Window::MinHeight(int height) {
  minHeight_ = height;
  ApplySizeLimits();
}
void Window::MaxWidth(int width) {
  maxWidth_ = width;
  ApplySizeLimits();
}
void Window::MaxHeight(int height) {
  maxHeight_ = height;
  ApplySizeLimits();
}

void Window::ApplySizeLimits() {
  const int bar = MenuHeight();
  if (!resizeable_) {
    widget_->setFixedSize(widget_->size());
    return;
  }
  widget_->setMinimumSize(Bounded(minWidth_, 0), Bounded(int64_t{minHeight_} + bar, 0));
  widget_->setMaximumSize(Bounded(maxWidth_, 0), Bounded(int64_t{maxHeight_} + bar, 0));
}

void Window::Frame(int frame) {
  frame_ = frame;
  ApplyFlags();
}
void Window::CloseButton(bool has) {
  closeButton_ = has;
  ApplyFlags();
}
void Window::MinimizeButton(bool has) {
  minimizeButton_ = has;
  ApplyFlags();
}
void Window::MaximizeButton(bool has) {
  maximizeButton_ = has;
  ApplyFlags();
}
void Window::Resizeable(bool resizeable) {
  resizeable_ = resizeable;
  ApplySizeLimits();
}

void Window::ApplyFlags() {
  Qt::WindowFlags flags =
      (frame_ == 8 ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (closeButton_) flags |= Qt::WindowCloseButtonHint;
  if (minimizeButton_) flags |= Qt::WindowMinimizeButtonHint;
  if (maximizeButton_) flags |= Qt::WindowMaximizeButtonHint;
  const bool shown = widget_->isVisible();
  widget_->setWindowFlags(flags);
  // Changing the flags of a shown window hides it.
  if (shown) widget_->show();
}

bool Window::Visible() const { return open_ ? widget_->isVisible() : visible_; }
void Window::Visible(bool visible) {
  visible_ = visible;
  if (!open_) return;
  if (visible)
    Show();
  else
    widget_->hide();
}

void Window::MenuBar(const Ref<framework::MenuBar>& bar) {
  const int left = Left();
  const int top = Top();
  const int width = Width();
  const int height = Height();
  const bool placed = widget_->testAttribute(Qt::WA_Moved);
  menuBar_ = bar;
  widget_->setMenuBar(bar ? BuildMenuBar(bar, widget_.get()) : nullptr);
  // The content keeps its size (and its place, once it has one); the frame grows or shrinks around the bar.
  Resize(width, height);
  if (placed) PlaceContent(left, top, width, height);
}

void Window::Attach(const Ref<Control>& control, int left, int top, int width, int height) {
  QWidget* native = control->NativeWidget();
  native->setParent(widget_->content());
  native->setGeometry(left, top, width, height);
  native->show();
  controls_.push_back(control);
}

void Window::Show() {
  if (!open_) return;
  visible_ = true;
  BringToFront(this);
  widget_->show();
  widget_->raise();
  widget_->activateWindow();
}

void Window::Close() {
  if (!open_ || closing_) return;
  closing_ = true;
  Ref<Window> self = shared_from_this();
  RaiseEvent([&] { Event_Close(); });
  open_ = false;
  widget_->hide();
  auto& windows = Registry();
  windows.erase(std::remove(windows.begin(), windows.end(), self), windows.end());
  ReleaseLater(self);
}

void Window::CloseRequested() {
  if (!open_ || closing_) return;
  bool keep = false;
  RaiseEvent([&] { keep = Event_CancelClose(); });
  if (!keep) Close();
}

void Window::KeyDefault(bool cancel) {
  for (const Ref<Control>& control : controls_) {
    auto button = std::dynamic_pointer_cast<PushButton>(control.shared());
    if (button && (cancel ? button->Cancel() : button->Default()) && button->Enabled() && button->Visible()) {
      button->Push();
      return;
    }
  }
}

void Window::ApplyTabOrder() {
  std::vector<Ref<Control>> order = controls_;
  std::stable_sort(order.begin(), order.end(), [](const Ref<Control>& a, const Ref<Control>& b) {
    return a->TabIndex() < b->TabIndex();
  });
  for (size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(order[i - 1]->NativeWidget(), order[i]->NativeWidget());
}

void Window::CloseAll() {
  // Copied: each close takes its window off the list.
  const std::vector<Ref<Window>> windows = Registry();
  for (const Ref<Window>& window : windows) window->Close();
}

void Window::ForgetAll() {
  // Taken off the lists before they go, in case one's end looks at the lists.
  const std::vector<Ref<Window>> open = std::exchange(Registry(), {});
  const std::vector<Ref<Window>> closed = std::exchange(Closed(), {});
  for (const Ref<Window>& window : open) window->open_ = false;
}

void OpenWindow(const Ref<Window>& window) {
  window->Layout();
  window->ApplyFlags();
  window->CreateControls();
  window->ApplyTabOrder();
  window->open_ = true;
  Registry().insert(Registry().begin(), window);
  try {
    window->Event_Open();
  } catch (...) {
    // A window whose opening failed never shows and is not open.
    window->open_ = false;
    auto& windows = Registry();
    windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
    throw;
  }
  if (window->open_ && window->visible_) window->Show();
}

std::vector<Ref<Window>> OpenWindows() { return Registry(); }

}  // namespace framework
