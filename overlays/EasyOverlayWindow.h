#pragma once

#include "platform/framework/Color.h"
#include "platform/framework/Picture.h"
#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"
#include "platform/kit/CGContextMBS.h"
#include "platform/kit/CGPointMBS.h"
#include "platform/kit/CGRectMBS.h"
#include "platform/kit/OverlayWindowMBS.h"

#include <cstdint>

namespace framework {
class Window;
}

// The overlay drawing window: a kit overlay with a drawing interface in window coordinates (origin at the
// window's top-left corner, y downwards, whole pixels), a drawing colour with a separate transparency
// (255 opaque), a line width, a text font and size, explicit clearing and flushing, and mouse events in
// window coordinates. With Moveable set, dragging the window moves it.
//
// This class is the one place where the kit's mouse events (screen positions, single precision) become
// the overlay's own (window positions, whole pixels): it takes the kit's events over for good, and an
// overlay handles a press, drag, release or move by overriding the protected event of that name below,
// and nothing else.
class EasyOverlayWindow : public kit::OverlayWindowMBS {
 public:
  // Handlers of the kit's mouse events; they raise the events below.
  bool Event_MouseMoved(float x, float y, int32_t modifiers, float dx, float dy) final;
  bool Event_MouseUp(float x, float y, int32_t button, int32_t modifiers, int32_t clickCount) final;
  bool Event_MouseDragged(float x, float y, int32_t button, float dx, float dy, int32_t modifiers) final;
  bool Event_MouseDown(float x, float y, int32_t button, int32_t modifiers, int32_t clickCount) final;

  // Makes the kit window at that screen place and size, shows it, and sets up the context and the
  // default drawing state. May be repeated: the one window is moved and resized.
  virtual void Init(int32_t left, int32_t top, int32_t width, int32_t height,
                    const framework::Ref<framework::Window>& parent);
  // Raises Paint, then flushes; does nothing before Init.
  virtual void Refresh();
  virtual void FillRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void ForeColor(framework::Color c);
  virtual void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  virtual void LineWidth(int32_t w);
  virtual int32_t LineWidth() const;
  virtual void DrawRect(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void DrawString(const framework::String& text, int32_t x, int32_t y);
  virtual int32_t TextSize() const;
  virtual void TextSize(int32_t size);
  virtual framework::String TextFont() const;
  virtual void TextFont(const framework::String& name);
  virtual void DrawOval(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void DrawStringWithShadow(const framework::String& text, int32_t x, int32_t y, int32_t offset,
                                    int32_t transparency, framework::Color shadowColor);
  virtual framework::Color ForeColor() const;
  virtual void ForeColorTransparency(int32_t t);
  virtual int32_t ForeColorTransparency() const;
  virtual void doDrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW, int32_t ovalH,
                               bool fill);
  virtual int32_t StringWidth(const framework::String& text);
  virtual void DrawPicture(const framework::Ref<framework::Picture>& picture, int32_t x, int32_t y);
  virtual void DrawBevelFrame(int32_t x, int32_t y, int32_t w, int32_t h, framework::Color topLeftColor,
                              framework::Color bottomRightColor);
  virtual void Clear();
  virtual void FillOval(int32_t x, int32_t y, int32_t w, int32_t h);
  virtual void Update();
  virtual void FillRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW, int32_t ovalH);
  virtual void DrawRoundRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t ovalW, int32_t ovalH);
  virtual void DrawWindow();

  // When True, a mouse drag on the window moves the window.
  bool Moveable = false;

 protected:
  // Events for subclasses; x and y are window coordinates. Unhandled, they do nothing, and MouseDown
  // answers False.
  virtual void Paint(EasyOverlayWindow& overlay);
  // True asks for the MouseUp and MouseDrag events that follow.
  virtual bool MouseDown(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount);
  virtual void MouseDrag(int32_t x, int32_t y, int32_t button, int32_t modifiers);
  virtual void MouseUp(int32_t x, int32_t y, int32_t button, int32_t modifiers, int32_t clickCount);
  virtual void MouseMove(int32_t x, int32_t y, int32_t modifiers);
  // The window's new place on the screen after a drag step moved it.
  virtual void WindowDragAction(int32_t left, int32_t top);

 private:
  // Appends a closed ellipse about centre (context space) with radii rx, ry to the current path.
  void AddOval(const framework::Ref<kit::CGContextMBS>& context,
               const framework::Ref<kit::CGPointMBS>& centre, float rx, float ry);
  // A screen position as a window position, against the kit's Left and Top of this moment.
  int32_t WindowX(float x) const;
  int32_t WindowY(float y) const;

  framework::Ref<kit::CGRectMBS> myRect;
  framework::Ref<kit::CGContextMBS> myContext;
  int32_t myTransparency = 0;
  framework::Color myForeColor = 0;
  int32_t myLineWidth = 0;
  framework::String myTextFont;
  int32_t myTextSize = 0;
  bool MouseClicked = false;
};
