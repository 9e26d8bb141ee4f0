#include "platform/framework/Graphics.h"

#include "platform/framework/Fonts.h"
#include "platform/framework/Picture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace framework {
namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Whole-picture fills come out the same every time for the same size and colours, and the magnifier
// makes the same pictures at every capture: a new white picture, and a black mask filled white, then
// given a black disc. The last few such outcomes are kept and handed out instead of being painted again.
// Pictures share pixels copy-on-write, so a picture given kept pixels draws on a copy of its own when it
// draws again. Small pictures cost little to paint again and are not kept, so that a run of them cannot
// push the large ones out.
//
// A disc is kept only when it was filled on kept pixels, which are told by their cache key: Qt gives
// pixels a new key as soon as anyone can write to them, so a ground that still has the key of a kept
// outcome holds exactly those pixels.
class KeptFills {
 public:
  struct Key {
    qint64 ground = 0;  // 0 for a fill that covers the whole picture: the ground does not matter
    QSize size;
    QRect box;
    QRgb colour = 0;
    bool oval = false;
    bool operator==(const Key&) const = default;
  };

  QImage find(const Key& key) {
    const auto found =
        std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; });
    if (found == entries_.end()) return QImage();
    // The most recently used last: the first is the one to go.
    std::rotate(found, found + 1, entries_.end());
    return entries_.back().pixels;
  }

  void keep(const Key& key, const QImage& pixels) {
    if (qsizetype{pixels.width()} * pixels.height() < kSmallest) return;
    if (entries_.size() == kMaxEntries) entries_.erase(entries_.begin());
    entries_.push_back({key, pixels});
  }

  bool isKept(const QImage& pixels) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.pixels.cacheKey() == pixels.cacheKey(); });
  }

 private:
  // A magnifier's white and black pictures and its disc, and one more.
  static constexpr size_t kMaxEntries = 4;
  static constexpr qsizetype kSmallest = 128 * 128;
  struct Entry {
    Key key;
    QImage pixels;
  };
  std::vector<Entry> entries_;
};

// Painting runs on the event loop's thread; each thread keeps its own.
KeptFills& Kept() {
  thread_local KeptFills kept;
  return kept;
}

// Every source pixel becomes a factor x factor block, with no filtering: the destination rectangle's
// top-left block is the source pixel (sourceX, sourceY). Target pixels off the target, or whose source
// pixel lies off the source, are left as they are. Rows that repeat the row above are copied whole.
void EnlargeInBlocks(const QImage& source, int sourceX, int sourceY, QImage& target, int x, int y, int width,
                     int height, int factor) {
  // The span of target positions, along one axis, that lie on the target and inside the destination
  // and whose source position lies on the source (worked out in 64 bits: no sum here can overflow).
  auto span = [factor](int64_t at, int64_t size, int64_t targetSize, int64_t sourceAt, int64_t sourceSize) {
    const int64_t from = std::max({int64_t{0}, at, at + std::max(int64_t{0}, -sourceAt) * factor});
    const int64_t to = std::min({targetSize, at + size, at + (sourceSize - sourceAt) * factor});
    return std::pair<int, int>(static_cast<int>(from), static_cast<int>(std::max(from, to)));
  };
  const auto [left, right] = span(x, width, target.width(), sourceX, source.width());
  const auto [top, bottom] = span(y, height, target.height(), sourceY, source.height());
  if (left >= right || top >= bottom) return;
  // Pixels shared with another picture would be copied before the first write; when every one of them
  // is about to be overwritten, new ones do.
  if (!target.isDetached() && left == 0 && top == 0 && right == target.width() && bottom == target.height())
    target = QImage(target.size(), target.format());
  uchar* const bits = target.bits();
  const qsizetype stride = target.bytesPerLine();
  const auto rowOf = [&](int ty) { return reinterpret_cast<QRgb*>(bits + ty * stride); };
  const int firstColumn = static_cast<int>(sourceX + (int64_t{left} - x) / factor);
  const int firstPhase = static_cast<int>((int64_t{left} - x) % factor);
  for (int ty = top; ty < bottom; ++ty) {
    QRgb* const out = rowOf(ty);
    const int64_t rowInBlock = (int64_t{ty} - y) % factor;
    if (ty > top && rowInBlock != 0) {
      std::memcpy(out + left, rowOf(ty - 1) + left, sizeof(QRgb) * static_cast<size_t>(right - left));
      continue;
    }
    const auto* in = reinterpret_cast<const QRgb*>(
        source.constScanLine(static_cast<int>(sourceY + (int64_t{ty} - y) / factor)));
    const QRgb* from = in + firstColumn;
    QRgb* to = out + left;
    QRgb* const end = out + right;
    // The first block may be cut by the target's edge, and so may the last.
    for (int i = firstPhase; i < factor && to < end; ++i) *to++ = *from;
    ++from;
    if (factor == 2) {
      for (; end - to >= 2; to += 2, ++from) to[0] = to[1] = *from;
    } else {
      for (; end - to >= factor; ++from)
        for (int i = 0; i < factor; ++i) *to++ = *from;
    }
    while (to < end) *to++ = *from;
  }
}

}  // namespace

Graphics::Graphics(std::shared_ptr<QImage> target) : target_(std::move(target)) {}

QImage Graphics::FilledPixels(int width, int height, Color colour) {
  QImage pixels;
  if (width <= 0 || height <= 0) return pixels;
  const KeptFills::Key key{0, QSize(width, height), QRect(0, 0, width, height), ToQColor(colour).rgba(),
                           false};
  pixels = Kept().find(key);
  if (pixels.isNull()) {
    pixels = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(ToQColor(colour));
    Kept().keep(key, pixels);
  }
  return pixels;
}

void Graphics::FillRect(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QImage& target = *target_;
  if (target.format() == QImage::Format_ARGB32_Premultiplied &&
      QRect(x, y, width, height).contains(target.rect())) {
    // Every pixel gets the colour (colours here are opaque): the outcome does not depend on the ground.
    target = FilledPixels(target.width(), target.height(), foreColor_);
    return;
  }
  QPainter painter(&target);
  painter.fillRect(QRect(x, y, width, height), ToQColor(foreColor_));
}

void Graphics::FillOval(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return;
  QImage& target = *target_;
  const QRect box(x, y, width, height);
  const bool onKeptGround = !target.isNull() && Kept().isKept(target);
  const KeptFills::Key key{target.cacheKey(), target.size(), box, ToQColor(foreColor_).rgba(), true};
  if (onKeptGround) {
    if (QImage kept = Kept().find(key); !kept.isNull()) {
      target = kept;
      return;
    }
  }
  {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ToQColor(foreColor_));
    painter.drawEllipse(QRectF(box));
  }
  if (onKeptGround) Kept().keep(key, target);
}

void Graphics::DrawPicture(const Ref<Picture>& picture, int x, int y, int width, int height, int sourceX,
                           int sourceY, int sourceWidth, int sourceHeight) {
  const QImage& source = picture->Pixels();
  if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0) return;
  const bool wholeScale =
      width % sourceWidth == 0 && height % sourceHeight == 0 && width / sourceWidth == height / sourceHeight;
  QImage& target = *target_;
  if (wholeScale && target.format() == QImage::Format_ARGB32_Premultiplied &&
      source.format() == QImage::Format_ARGB32_Premultiplied) {
    EnlargeInBlocks(source, sourceX, sourceY, target, x, y, width, height, width / sourceWidth);
    return;
  }
  QPainter painter(&target);
  painter.drawImage(QRect(x, y, width, height), source, QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}

double Graphics::StringWidth(const String& text) const {
  return QFontMetricsF(FontFor(textFont_, textSize_)).horizontalAdvance(QString::fromStdString(text));
}

void Graphics::DrawCautionIcon(int x, int y) {
  QPainter painter(target_.get());
  painter.setRenderHint(QPainter::Antialiasing);
  const double size = std::min(target_->width(), target_->height()) / 2.0;
  QPainterPath triangle;
  triangle.moveTo(x + size / 2, y);
  triangle.lineTo(x + size, y + size);
  triangle.lineTo(x, y + size);
  triangle.closeSubpath();
  painter.setPen(QPen(Qt::black, std::max(1.0, size / 16)));
  painter.setBrush(QColor(255, 204, 0));
  painter.drawPath(triangle);
  painter.setPen(QPen(Qt::black, std::max(1.5, size / 8), Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(x + size / 2, y + size * 0.35), QPointF(x + size / 2, y + size * 0.7));
  painter.drawPoint(QPointF(x + size / 2, y + size * 0.85));
}

}  // namespace framework
