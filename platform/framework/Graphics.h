#pragma once

#include "platform/desktop/DeviceScale.h"
#include "platform/framework/Color.h"
#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

#include <QImage>

#include <memory>

namespace framework {

class Picture;
class PicturePixels;

// The framework's drawing surface over a picture's pixels (or the dock icon's). Window-style
// coordinates: origin top left, y downwards, whole pixels of the picture's logical size. Over pixels at a
// scale above 1 each rectangle is the device rectangle its position and size give (DeviceScale), so that
// shapes fill whole device pixels and a picture of the same logical size covers the same ones.
class Graphics {
 public:
  explicit Graphics(std::shared_ptr<PicturePixels> target, desktop::DeviceScale scale = {});

  Color ForeColor() const { return foreColor_; }
  void ForeColor(Color c) { foreColor_ = c; }
  String TextFont() const { return textFont_; }
  void TextFont(const String& name) { textFont_ = name; }
  int TextSize() const { return textSize_; }
  void TextSize(int size) { textSize_ = size; }

  // A rectangle that covers the whole picture leaves it the same pixels as FilledPixels.
  void FillRect(int x, int y, int width, int height);
  void FillOval(int x, int y, int width, int height);
  // The source rectangle of a picture scaled into the destination rectangle, each in its own picture's
  // logical pixels. A whole-number enlargement of the pixels copies each source pixel into a block of
  // pixels: exact, no blur (the magnifier's two times of a capture at the screen's own scale). One that
  // covers every pixel of this picture is held as such (PicturePixels) and made when it is needed.
  void DrawPicture(const Ref<Picture>& picture, int x, int y, int width, int height, int sourceX, int sourceY,
                   int sourceWidth, int sourceHeight);
  // The text's width in pixels in TextFont at TextSize.
  double StringWidth(const String& text) const;
  // A caution badge (a yellow triangle with "!") whose top-left corner is at (x, y).
  void DrawCautionIcon(int x, int y);

  // Pixels of one colour (premultiplied ARGB32), as a whole picture filled with it; the same pixels are
  // shared by every caller that asks for the same size and colour while they are kept.
  static QImage FilledPixels(int width, int height, Color colour);

 private:
  QRect toDevice(int x, int y, int width, int height) const;

  std::shared_ptr<PicturePixels> target_;
  desktop::DeviceScale scale_;
  Color foreColor_ = 0;
  String textFont_ = "System";
  int textSize_ = 0;
};

}  // namespace framework
