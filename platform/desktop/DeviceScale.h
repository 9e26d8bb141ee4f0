#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace desktop {

// How many device pixels one of the program's pixels spans on the main screen: 1 on an ordinary screen,
// 2 at Xft.dpi 192, 1.5 at 144. The program measures in logical pixels, as Qt measures its windows; only
// the desktop and the pictures it shows deal in device pixels.
//
// Lengths and positions turn into device pixels the way Qt places its windows: each one on its own,
// scaled and rounded to the nearest pixel, halves upwards (qRound). A rectangle keeps its top left where
// its left and top fall and its size what its width and height give, so windows, overlays and pictures
// of the same logical size are the same number of device pixels wide wherever they stand.
struct DeviceScale {
  double factor = 1;

  bool isOne() const { return factor == 1; }

  int toDevice(int length) const { return Round(length * factor); }
  double toDevice(double length) const { return length * factor; }
  double fromDevice(double length) const { return length / factor; }
  // A device length as the program measures it, to the nearest pixel: a screen of 2880 device pixels at
  // scale 1.5 is 1920 wide (Qt's rule for its screens' sizes).
  int lengthFromDevice(int length) const { return Round(length * (1.0 / factor)); }

  static int Round(double value) {
    const double rounded = std::floor(value + 0.5);
    if (!(rounded >= std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(std::min(rounded, double(std::numeric_limits<int>::max())));
  }
};

}  // namespace desktop
