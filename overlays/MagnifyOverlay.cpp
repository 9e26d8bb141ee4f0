#include "overlays/MagnifyOverlay.h"

#include "app/Orbilux.h"
#include "app/mCodeBaseGlv.h"
#include "platform/framework/Color.h"
#include "platform/framework/Graphics.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Text.h"
#include "platform/kit/DelayMBS.h"
#include "platform/kit/ScreenshotRectMBS.h"

#include <algorithm>

using namespace framework;

namespace {

// The rim while the magnifier is dragged: opaque blue, apart from the black rim of the still image.
const Color kDragColour = RGB(0, 0, 255);

}  // namespace

int32_t MagnifyOverlay::SizeInUse(int32_t zoomSize) { return std::clamp<int32_t>(zoomSize, 200, 800); }

// Taking the press makes the release come here, with or without a drag in between.
bool MagnifyOverlay::MouseDown(int32_t, int32_t, int32_t, int32_t, int32_t) { return true; }

void MagnifyOverlay::MouseUp(int32_t, int32_t, int32_t, int32_t, int32_t) {
  Clear();
  Go(Left(), Top());
}

void MagnifyOverlay::WindowDragAction(int32_t, int32_t) {
  Clear();
  DrawRing(kDragColour, SizeInUse(mCodeBaseGlv::pZoomSize));
  DrawWindow();
}

void MagnifyOverlay::DrawRing(Color colour, int32_t size) {
  LineWidth(10);
  ForeColor(colour);
  DrawOval(0, 0, size - 10, size - 10);
}

void MagnifyOverlay::Go(int32_t x, int32_t y) {
  const int32_t z = SizeInUse(mCodeBaseGlv::pZoomSize);

  // The rim alone goes on the screen first, taking the previous image away: the capture must see what
  // lies beneath the window, not the magnifier itself. The wait lets the screen show it.
  DrawRing(RGB(0, 0, 0), z);
  DrawWindow();
  kit::DelayMBS(0.1);

  Ref<Picture> pic = NewPicture(z, z, 32);
  Ref<Picture> shot =
      kit::ScreenshotRectMBS(ToInt32(x + z / 4.0), ToInt32(y + z / 4.0), ToInt32(z / 2.0), ToInt32(z / 2.0));
  pic->Graphics()->DrawPicture(shot, 0, 0, pic->Width(), pic->Height(), 0, 0, shot->Width(), shot->Height());

  // White hides, black shows: only the disc inscribed in the square is drawn.
  Ref<Graphics> mask = pic->Mask(true)->Graphics();
  mask->ForeColor(RGB(255, 255, 255));
  mask->FillRect(0, 0, pic->Width(), pic->Height());
  mask->ForeColor(RGB(0, 0, 0));
  mask->FillOval(0, 0, pic->Width(), pic->Height());

  App()->pPicture = pic;
  DrawPicture(pic, 0, 0);
  DrawRing(RGB(0, 0, 0), z);
  DrawWindow();
}
