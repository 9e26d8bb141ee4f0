#include "platform/kit/CGContextMBS.h"

#include <QImage>

namespace kit {

struct CGContextMBS::Impl {
  QImage picture;
};

CGContextMBS::CGContextMBS(int, int) : d_(std::make_unique<Impl>()) {}
CGContextMBS::~CGContextMBS() = default;
void CGContextMBS::BeginPath() {}
void CGContextMBS::MoveToPoint(float, float) {}
void CGContextMBS::AddLineToPoint(float, float) {}
void CGContextMBS::AddQuadCurveToPoint(float, float, float, float) {}
void CGContextMBS::AddArc(float, float, float, float, float, bool) {}
void CGContextMBS::ClosePath() {}
void CGContextMBS::StrokePath() {}
void CGContextMBS::FillPath() {}
void CGContextMBS::FillRect(const framework::Ref<CGRectMBS>&) {}
void CGContextMBS::StrokeRect(const framework::Ref<CGRectMBS>&) {}
void CGContextMBS::ClearRect(const framework::Ref<CGRectMBS>&) {}
void CGContextMBS::SaveGState() {}
void CGContextMBS::RestoreGState() {}
void CGContextMBS::TranslateCTM(float, float) {}
void CGContextMBS::ScaleCTM(float, float) {}
void CGContextMBS::SelectFont(const framework::String&, double, int32_t) {}
void CGContextMBS::ShowTextAtPoint(const framework::String&, float, float) {}
void CGContextMBS::SetLineWidth(float) {}
void CGContextMBS::SetRGBFillColor(float, float, float, float) {}
void CGContextMBS::SetRGBStrokeColor(float, float, float, float) {}
void CGContextMBS::DrawPicture(const framework::Ref<CGImageMBS>&, const framework::Ref<CGRectMBS>&) {}
void CGContextMBS::Flush() {}
void CGContextMBS::SetRecording(std::shared_ptr<Recording>) {}
const QImage& CGContextMBS::Picture() const { return d_->picture; }
CGContextMBS::RGBA CGContextMBS::FillColor() const { return {0, 0, 0, 1}; }
CGContextMBS::RGBA CGContextMBS::StrokeColor() const { return {0, 0, 0, 1}; }
float CGContextMBS::LineWidth() const { return 1; }
void CGContextMBS::SetSurface(desktop::OverlaySurface*) {}
void CGContextMBS::Reset(int, int) {}
void CGContextMBS::Resize(int, int) {}

}  // namespace kit
