#pragma once

#include <cstdint>

// Where the control panel shows for the place and size it stored. A settings file may have been written
// on a larger or a second monitor, or by hand: a stored geometry is kept whenever the panel can be seen
// and taken hold of on the main screen, and otherwise brought onto it.
namespace ShownGeometry {

// The window's content: its place on the main screen and its size, in the window's pixels.
struct Box {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Box&) const = default;
};

// The panel is never put nearer the main screen's top-left corner than its first-start place: the room
// above it holds the title bar and the menu bar.
constexpr int32_t kLeftMargin = 20;
constexpr int32_t kTopMargin = 60;
// How much of the content must lie on the main screen, across and down, for the user to see the panel
// and drag it back (with the window manager's Alt+drag where its title bar lies off the screen).
constexpr int32_t kGrip = 100;

// Whether the box can stay as it is: its content no larger than the main screen, and at least kGrip
// pixels of it across and kGrip down (all of it, for a smaller box) on the main screen. Deliberately not
// the whole window: a panel the user dragged partly off the screen comes back as it was.
bool Fits(const Box& box, int32_t screenWidth, int32_t screenHeight);

// The box itself when it fits (or no main screen is known). Otherwise it is brought onto the main
// screen: no larger than the screen less the margins (yet no smaller than the minimum), and moved as
// little as puts it wholly on the screen, no nearer the top-left corner than the margins.
Box OnMainScreen(const Box& stored, int32_t screenWidth, int32_t screenHeight, int32_t minWidth,
                 int32_t minHeight);

}  // namespace ShownGeometry
