#include "overlays/EasyOverlayWindow.h"

bool EasyOverlayWindow::Event_MouseMoved(float, float, int32_t, float, float) { return false; }
bool EasyOverlayWindow::Event_MouseUp(float, float, int32_t, int32_t, int32_t) { return false; }
bool EasyOverlayWindow::Event_MouseDragged(float, float, int32_t, float, float, int32_t) { return false; }
bool EasyOverlayWindow::Event_MouseDown(float, float, int32_t, int32_t, int32_t) { return false; }
void EasyOverlayWindow::Init(int32_t, int32_t, int32_t, int32_t, const framework::Ref<framework::Window>&) {}
void EasyOverlayWindow::Refresh() {}
void EasyOverlayWindow::FillRect(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::ForeColor(framework::Color c) { myForeColor = c; }
void EasyOverlayWindow::DrawLine(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::LineWidth(int32_t w) { myLineWidth = w; }
int32_t EasyOverlayWindow::LineWidth() const { return myLineWidth; }
void EasyOverlayWindow::DrawRect(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::DrawString(const framework::String&, int32_t, int32_t) {}
int32_t EasyOverlayWindow::TextSize() const { return myTextSize; }
void EasyOverlayWindow::TextSize(int32_t size) { myTextSize = size; }
framework::String EasyOverlayWindow::TextFont() const { return myTextFont; }
void EasyOverlayWindow::TextFont(const framework::String& name) { myTextFont = name; }
void EasyOverlayWindow::DrawOval(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::DrawStringWithShadow(const framework::String&, int32_t, int32_t, int32_t, int32_t,
                                             framework::Color) {}
framework::Color EasyOverlayWindow::ForeColor() const { return myForeColor; }
void EasyOverlayWindow::ForeColorTransparency(int32_t t) { myTransparency = t; }
int32_t EasyOverlayWindow::ForeColorTransparency() const { return myTransparency; }
void EasyOverlayWindow::doDrawRoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, bool) {}
int32_t EasyOverlayWindow::StringWidth(const framework::String&) { return 0; }
void EasyOverlayWindow::DrawPicture(const framework::Ref<framework::Picture>&, int32_t, int32_t) {}
void EasyOverlayWindow::DrawBevelFrame(int32_t, int32_t, int32_t, int32_t, framework::Color,
                                       framework::Color) {}
void EasyOverlayWindow::Clear() {}
void EasyOverlayWindow::FillOval(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::Update() {}
void EasyOverlayWindow::FillRoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::DrawRoundRect(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::DrawWindow() {}
void EasyOverlayWindow::Paint(EasyOverlayWindow&) {}
bool EasyOverlayWindow::MouseDown(int32_t, int32_t, int32_t, int32_t, int32_t) { return false; }
void EasyOverlayWindow::MouseDrag(int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::MouseUp(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::MouseMove(int32_t, int32_t, int32_t) {}
void EasyOverlayWindow::WindowDragAction(int32_t, int32_t) {}
void EasyOverlayWindow::AddOval(const framework::Ref<kit::CGContextMBS>&,
                                const framework::Ref<kit::CGPointMBS>&, float, float) {}
int32_t EasyOverlayWindow::WindowX(float) const { return 0; }
int32_t EasyOverlayWindow::WindowY(float) const { return 0; }
void EasyOverlayWindow::ApplyColour() {}
