#pragma once

#include <QImage>

#include <xcb/xcb.h>

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// A client of the X server named by $DISPLAY that plays the user and looks at the screen: XTest input,
// the root's picture, plain windows of its own beneath the program's, root screenshots and a look at the
// top-level windows. The X11 tests, the end-to-end tests and the benchmarks all drive the server with it.
// Every call that sends something returns once the server has handled it, unless its name says "Send".
// Its connection is its own: tests say what the user does, and every answer of the server is waited for,
// checked and freed here.
class XUser {
 public:
  XUser();  // connects to $DISPLAY; throws std::runtime_error when it cannot
  ~XUser();
  XUser(const XUser&) = delete;
  XUser& operator=(const XUser&) = delete;

  xcb_window_t Root() const { return screen_->root; }
  int Width() const { return screen_->width_in_pixels; }
  int Height() const { return screen_->height_in_pixels; }
  // A round trip: everything sent before has been handled by the server.
  void Sync();

  // XTest motion, as a mouse makes it: unlike a warp it produces raw motion events, which is what
  // system-wide pointer monitoring listens to.
  void MoveTo(int x, int y);
  // The same, sent without waiting for the server: a stream of movements at a mouse's pace.
  void SendMoveTo(int x, int y);
  // The pointer moved by a program (a window manager, `xdotool mousemove`): a warp, which produces no
  // raw motion.
  void WarpTo(int x, int y);
  // The same through XInput 2 (XIWarpPointer), as toolkits that use XInput warp.
  void XIWarpTo(int x, int y);
  void Button(int button, bool down);
  void Click(int button = 1);
  // Keys by keysym (XK_Control_L, XK_p, ...).
  void Key(uint32_t keysym, bool down);
  void TapKey(uint32_t keysym);
  // A key by its code, whatever it makes in the current mapping.
  void KeyByCode(xcb_keycode_t keycode, bool down);
  // Presses the keys in order, then releases them in reverse.
  void KeyChord(const std::vector<uint32_t>& keysyms);
  // The first key that makes the keysym; throws when no key makes it.
  xcb_keycode_t KeycodeOf(uint32_t keysym);
  // The modifier bit the keysym's key sets (Num Lock's is server-dependent); 0 for none, and when no key
  // makes the keysym.
  uint16_t ModifierMaskOf(uint32_t keysym);
  // Whether another client holds this key combination (modifier keysyms, then the key) on the root with
  // every lock modifier too (Caps Lock, and Num Lock and Scroll Lock where the keyboard has them), as a
  // program that wants it whatever the locks grabs it. The server says so; nothing is typed. A
  // combination this client holds itself counts as free, and is let go.
  bool GrabbedElsewhere(const std::vector<uint32_t>& keysyms);
  // The modifiers alone and with every combination of the lock modifiers this keyboard has, as a program
  // that wants a combination whatever the locks grabs it.
  std::vector<uint16_t> WithEveryLock(uint16_t modifiers);
  // Holds the key with exactly these modifiers on the root, as another program's hotkey would, until this
  // client ends; false when the server refuses (someone else holds it).
  bool OccupyKey(uint16_t modifiers, xcb_keycode_t key);
  // The key presses that reached this client (through what it occupies) so far.
  int KeyPressesReceived();

  // The keyboard's mapping, changed as xmodmap does; the server tells every client.
  // Gives one key a symbol (0 for none).
  void MapKey(xcb_keycode_t keycode, uint32_t keysym);
  // The highest key other than `except` that makes nothing in the current mapping; 0 when there is none.
  xcb_keycode_t SpareKey(xcb_keycode_t except = 0);
  // The keys of each of the eight modifiers (Shift, Lock, Control, Mod1 ... Mod5).
  using ModifierKeys = std::vector<std::vector<xcb_keycode_t>>;
  ModifierKeys ModifierMapping();
  // False when the server refuses (a key of a changed modifier is held down, say).
  bool SetModifierMapping(const ModifierKeys& keys);

  // The root's background in one colour (0xRRGGBB), no root picture for compositing managers.
  void PaintRoot(uint32_t rgb);
  // The picture as the root's background (tiled when smaller than the screen) and as the root picture
  // named in _XROOTPMAP_ID, which compositing managers paint beneath the windows. The pixmap lives as
  // long as this client, since the property only names it.
  void SetRootPicture(const QImage& picture);

  // A mapped override-redirect window of one colour (0xRRGGBB) that listens to button presses.
  xcb_window_t CreateWindow(int x, int y, int width, int height, uint32_t rgb);
  struct ButtonPress {
    xcb_window_t window;
    int x, y;  // root position
    int button;
  };
  // The button presses this client's windows received so far, in order.
  const std::vector<ButtonPress>& ButtonPresses();
  // A window's place on its parent and its size, as the server has them.
  struct Geometry {
    int x, y, width, height;
  };
  std::optional<Geometry> GeometryOf(xcb_window_t window);
  // Places a window as its client or a window manager would (a window manager may place it otherwise).
  void MoveWindow(xcb_window_t window, int x, int y);
  void MoveAndResize(xcb_window_t window, int x, int y, int width, int height);
  void DestroyWindow(xcb_window_t window);
  // Ends the client that made the window, as a crash would.
  void KillClient(xcb_window_t window);
  // Takes the pointer for the window, as a program with an open menu does; with `confine`, the server
  // also puts the pointer into the window and keeps it there. False when the server refuses.
  bool GrabPointer(xcb_window_t window, bool confine);
  void UngrabPointer();
  // The focus is on the window or on a window inside it.
  bool FocusWithin(xcb_window_t window);
  // The first 32-bit value of the property, of whatever type; nothing when the window has no such
  // property or it holds anything else.
  std::optional<uint32_t> Property32(xcb_window_t window, xcb_atom_t property);
  void SetTextProperty(xcb_window_t window, xcb_atom_t property, const std::string& text);
  // How many rectangles make the window's input shape; nothing when the window is gone.
  std::optional<int> InputShapeRectangles(xcb_window_t window);

  // Watches the root for windows being mapped from now on, so that none is missed between two looks.
  void WatchMaps();
  // The windows mapped since the last look (or since WatchMaps), override-redirect ones left out, as the
  // server had them when mapped: gone ones are left out too.
  std::vector<Geometry> MappedSinceLastLook();

  // Root pixels, opaque (0xFFRRGGBB), in Qt's RGB32.
  QImage Screenshot();
  QImage Screenshot(int x, int y, int width, int height);
  QRgb PixelAt(int x, int y);

  // A top-level window as a user sees it. Under a reparenting window manager it is the client window
  // inside the manager's frame; its position is on the root either way.
  struct TopLevelWindow {
    xcb_window_t id;
    xcb_window_t frame;    // the root's child that holds it: the id itself without a window manager
    std::string name;      // _NET_WM_NAME, else WM_NAME
    std::string instance;  // the two parts of WM_CLASS
    std::string className;
    int x, y, width, height;
    bool mapped;  // viewable: mapped, and so are its ancestors
  };
  std::vector<TopLevelWindow> TopLevelWindows();
  // Those whose WM_CLASS instance or class is the given one, in stacking order, bottom first.
  std::vector<TopLevelWindow> WindowsOfClass(const std::string& instanceOrClass);
  std::vector<TopLevelWindow> WindowsNamed(const std::string& name);
  // Windows embedded in another client's window, as a tray holds its icons: below a child of the root,
  // with this WM_CLASS instance or class. Their position is on the root.
  std::vector<TopLevelWindow> EmbeddedWindowsOfClass(const std::string& instanceOrClass);
  // Whether a client holds the selection of this name (a tray's, a window manager's).
  bool SelectionOwned(const char* name);
  // Whether the server has the window's top-left corner at this root position.
  bool WindowIsAt(xcb_window_t window, int x, int y);
  xcb_atom_t Atom(const char* name);  // interned
  // A round trip with the window manager (it answers _NET_REQUEST_FRAME_EXTENTS): once it returns, the
  // window manager has handled every event the server sent it before, the end of a client's windows
  // included. False when no answer came.
  bool RoundTripWithWindowManager();

 private:
  void ReadEvents();
  std::optional<TopLevelWindow> Describe(xcb_window_t id, xcb_window_t frame);

  xcb_connection_t* c_ = nullptr;
  xcb_screen_t* screen_ = nullptr;
  std::vector<ButtonPress> presses_;
  int keyPresses_ = 0;
  std::deque<xcb_window_t> mapped_;
  xcb_pixmap_t rootPicture_ = XCB_NONE;
};

}  // namespace testing_support
