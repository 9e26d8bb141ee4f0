#pragma once

#include "tests/e2e/RunningProgram.h"
#include "tests/support/XUser.h"

#include <QImage>
#include <QPoint>
#include <QRgb>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// What a user sees of the real program and how they reach it, found only from outside: the icon in the
// tray and its menu, the control panel, the magnifier on the screen, the files the program writes.

using Window = testing_support::XUser::TopLevelWindow;

// The status menu's items, by their place from the top.
enum class MenuItem { Ring = 1, Magnifier, Save, ControlPanel, About, Quit };

// The icon in the tray, once it shows the title. When it does not in time, the test stops there: an
// exception with what was seen instead, which the test framework reports as the test's failure.
Window WaitForStatusIcon(RunningProgram& program);
// Whether the icon shows the title drawn over the tray: light letters on a dark badge whose rounded
// corner lets the tray's own background through, in the square in the middle of the icon's window.
bool IconShowsTheTitle(RunningProgram& program, const Window& icon);
// The menu while it is open: a window of the program's, tall enough for six items, that no window
// manager frames (the control panel and the other ordinary windows are framed under one).
std::optional<Window> StatusMenu(RunningProgram& program);
bool StatusMenuOpen(RunningProgram& program);
// The item the open menu highlights (1 for the first), 0 for none.
int HighlightedMenuItem(RunningProgram& program);
// Clicks the icon as a user comes to it: from somewhere else. With the ring on, the ring follows the
// pointer there, so that the click goes through the clear middle of the ring rather than onto the click
// target the ring showed at the last click.
void OpenStatusMenu(RunningProgram& program, const Window& icon, int button = 1);
// Opens the menu with a click and chooses the item with the keyboard, as a user does it: the pointer on
// the first item, Down to the item, and Return once it is highlighted. Returns once the menu has closed.
void Choose(RunningProgram& program, const Window& icon, MenuItem item);

// The control panel's client window once it is mapped inside the window manager's frame.
std::optional<Window> ControlPanel(RunningProgram& program);
Window WaitForControlPanel(RunningProgram& program);
// The panel's content as the screen shows it at this place (logical pixels, drawn at the scale): the
// rectangle's black border at (20, 14), white inside it, and the product picture at (22, 16).
bool ControlPanelContentShownAt(RunningProgram& program, int left, int top, int scale = 1);
std::filesystem::path ScreenSettings(RunningProgram& program);
// The screen settings file as the control panel writes it for this content geometry.
std::string ScreenGeometry(int height, int width, int left, int top);
// Moves and resizes a window as xdotool's windowmove and windowsize do: requests the window manager
// carries out.
void MoveAndResize(RunningProgram& program, const Window& window, int x, int y, int width, int height);
// Mapped top-level windows (clients inside a frame, under a window manager) with this title.
std::vector<Window> MappedWindowsNamed(RunningProgram& program, const std::string& title);
// Whether the keyboard's input goes to this window (or one inside it): what the user types lands there.
bool HasInputFocus(RunningProgram& program, const Window& window);
// The one window of this title, once the window manager has framed it and handed it the keyboard: from
// then on clicks and keys reach it (a failed expectation when it does not come).
Window WaitForWindowNamed(RunningProgram& program, const std::string& title);
// Clicks at this point of a window's content: the client area below its menu bar, if it has one, whose
// height is the client's less the content's.
void ClickInContent(RunningProgram& program, const Window& window, int contentHeight, int x, int y);

// The JPEG files on the Desktop under their final names (the exporter writes a hidden file first).
std::vector<std::filesystem::path> JpegsOnDesktop(RunningProgram& program);

// The magnifier of size `zoom` with its window's top-left at (left, top), in one screenshot: the black
// rim, the screen around the disc as `beneath` gives it, and inside what `beneath` gives for screen
// positions, enlarged two times about the disc's centre. Answers the first window position that
// differs, or (-1, -1). All in device pixels; on a desktop at a scale the rim is `scale` times as wide.
QPoint MagnifierMismatch(RunningProgram& program, int left, int top, int zoom,
                         const std::function<QRgb(int, int)>& beneath, int scale = 1);
// The diameter of the magnifier's disc as the screen shows it, its window's top-left at (left, top):
// measured on the black rim, across its top and its left and right ends; 0 when no whole rim is seen.
int MagnifierDiameterOnScreen(RunningProgram& program, int left, int top, int scale = 1);
// The magnifier's window, always 800 x 800 (times the desktop's scale), while it is mapped.
std::optional<Window> MagnifierWindow(RunningProgram& program, int scale = 1);
// The ring's window, 100 x 100 (times the desktop's scale), while it is mapped.
std::optional<Window> RingWindow(RunningProgram& program, int scale = 1);
// Switches the ring on with Shift+Ctrl+P and waits until its window is up, wherever it shows first (a
// failed expectation when it does not come). The program handles the key only once start-up is over,
// and start-up starts the mouse monitor after it has grabbed the hotkeys: a pointer movement from then
// on is one the ring follows, while one made as soon as the hotkeys are grabbed may come too early.
void SwitchRingOn(RunningProgram& program, int scale = 1);

}  // namespace e2e
