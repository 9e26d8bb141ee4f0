// Each fast pixel routine of the kit against its plain per-pixel loop on the program's own case: a
// fast routine stays only while it beats its loop (the goals list the ratios).
#include "platform/framework/Graphics.h"
#include "platform/framework/Picture.h"
#include "platform/pixels/MaskRuns.h"
#include "platform/pixels/PixelRoutines.h"
#include "platform/pixels/ShapeCache.h"
#include "tests/support/PlainPixels.h"

#include <QPainter>
#include <QPainterPath>

#include <benchmark/benchmark.h>

#include <random>

namespace bench {
namespace {

namespace plain = testing_support::plain;

// The magnifier's pictures at 800: an opaque image and its disc mask (black disc on white).
QImage Opaque(int size) {
  std::mt19937 random(11);
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size; ++x) row[x] = 0xff000000u | (random() & 0xffffffu);
  }
  return image;
}

QImage DiscMask(int size) {
  QImage mask(size, size, QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::white);
  QPainter painter(&mask);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::black);
  painter.drawEllipse(QRectF(0, 0, size, size));
  return mask;
}

QImage Clear(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

// The magnified image laid through its disc mask, as a Go draws it.
void BM_PixelsMaskedRuns(benchmark::State& state) {
  const QImage image = Opaque(800), mask = DiscMask(800);
  QImage picture = Clear(800);
  pixels::MaskRuns runs;
  for (auto _ : state) {
    pixels::LayMaskedImage(picture, image, mask, runs, 0, 0);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsMaskedRuns)->Unit(benchmark::kMicrosecond);

void BM_PixelsMaskedPlain(benchmark::State& state) {
  const QImage image = Opaque(800), mask = DiscMask(800);
  QImage picture = Clear(800);
  for (auto _ : state) {
    plain::LayMaskedImage(picture, image, mask, 0, 0);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsMaskedPlain)->Unit(benchmark::kMicrosecond);

// Opaque rows laid: the shown runs of the same drawing.
void BM_PixelsLayRowBlocks(benchmark::State& state) {
  const QImage image = Opaque(800);
  QImage picture = Clear(800);
  for (auto _ : state) {
    for (int y = 0; y < 800; ++y)
      pixels::LayRow(reinterpret_cast<QRgb*>(picture.scanLine(y)),
                     reinterpret_cast<const QRgb*>(image.constScanLine(y)), 0, 800);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsLayRowBlocks)->Unit(benchmark::kMicrosecond);

void BM_PixelsLayRowPlain(benchmark::State& state) {
  const QImage image = Opaque(800);
  QImage picture = Clear(800);
  for (auto _ : state) {
    for (int y = 0; y < 800; ++y)
      plain::LayRow(reinterpret_cast<QRgb*>(picture.scanLine(y)),
                    reinterpret_cast<const QRgb*>(image.constScanLine(y)), 0, 800);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsLayRowPlain)->Unit(benchmark::kMicrosecond);

// The capture enlarged two times into the magnifier's picture.
void BM_PixelsEnlargeBlocks(benchmark::State& state) {
  const QImage shot = Opaque(400);
  QImage picture = Clear(800);
  for (auto _ : state) {
    pixels::EnlargeInBlocks(shot, 0, 0, picture, 0, 0, 800, 800, 2);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsEnlargeBlocks)->Unit(benchmark::kMicrosecond);

void BM_PixelsEnlargePlain(benchmark::State& state) {
  const QImage shot = Opaque(400);
  QImage picture = Clear(800);
  for (auto _ : state) {
    plain::EnlargeInBlocks(shot, 0, 0, picture, 0, 0, 800, 800, 2);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsEnlargePlain)->Unit(benchmark::kMicrosecond);

// The ring (a stroked circle, 5 pixels wide, on a 100 x 100 picture) laid from its tile of drawn runs,
// and its whole rendered box laid pixel by pixel.
QImage RenderedRing() {
  QImage rendered = Clear(100);
  QPainter painter(&rendered);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black, 5));
  painter.drawEllipse(QRectF(13.5, 14.5, 35, 35));
  return rendered;
}

void BM_PixelsTileRuns(benchmark::State& state) {
  const pixels::ShapeCache::Tile tile = pixels::ShapeCache::MakeTile(QPoint(0, 0), RenderedRing());
  QImage picture = Clear(100);
  for (auto _ : state) {
    pixels::LayTile(picture, tile);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsTileRuns)->Unit(benchmark::kMicrosecond);

void BM_PixelsTilePlain(benchmark::State& state) {
  const QImage rendered = RenderedRing();
  QImage picture = Clear(100);
  for (auto _ : state) {
    plain::LayRendered(picture, rendered, 0, 0);
    benchmark::DoNotOptimize(picture.constBits());
  }
}
BENCHMARK(BM_PixelsTilePlain)->Unit(benchmark::kMicrosecond);

// The magnifier's new picture and disc mask, from the framework's kept fills, and painted afresh.
void BM_PixelsFillsKept(benchmark::State& state) {
  for (auto _ : state) {
    framework::Ref<framework::Picture> pic = framework::NewPicture(800, 800, 32);
    framework::Ref<framework::Graphics> mask = pic->Mask(true)->Graphics();
    mask->ForeColor(framework::RGB(255, 255, 255));
    mask->FillRect(0, 0, 800, 800);
    mask->ForeColor(framework::RGB(0, 0, 0));
    mask->FillOval(0, 0, 800, 800);
    benchmark::DoNotOptimize(pic->Mask(false)->Pixels().constBits());
  }
}
BENCHMARK(BM_PixelsFillsKept)->Unit(benchmark::kMicrosecond);

void BM_PixelsFillsPainted(benchmark::State& state) {
  for (auto _ : state) {
    QImage pic(800, 800, QImage::Format_ARGB32_Premultiplied);
    pic.fill(Qt::white);
    QImage mask(800, 800, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::black);
    mask.fill(Qt::white);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(QRectF(0, 0, 800, 800));
    painter.end();
    benchmark::DoNotOptimize(mask.constBits());
  }
}
BENCHMARK(BM_PixelsFillsPainted)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace bench
