#include "platform/framework/DialogText.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <vector>

namespace framework {
namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// The start of each line of one paragraph, laid out as a word-wrapping label lays it out.
std::vector<qsizetype> LineStarts(const QString& paragraph, const QFont& font, int width) {
  std::vector<qsizetype> starts;
  QTextLayout layout(paragraph, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    starts.push_back(line.textStart());
  }
  layout.endLayout();
  if (starts.empty()) starts.push_back(0);
  return starts;
}

}  // namespace

QString CutDialogText(const QString& text, const QFont& font, int width, int maxLines) {
  width = std::max(width, 1);
  maxLines = std::max(maxLines, 1);
  // No line holds more characters than it has pixels, give or take one: beyond this many characters
  // nothing can be shown, and nothing is measured.
  qsizetype look = std::min<qsizetype>(text.size(), qsizetype{maxLines} * (width + 1));
  if (look < text.size() && look > 0 && text[look - 1].isHighSurrogate()) --look;
  const QString head = text.left(look);
  const QFontMetricsF metrics(font);

  QString shown;
  int linesLeft = maxLines;
  qsizetype at = 0;
  for (;;) {
    const qsizetype lineEnd = head.indexOf(u'\n', at);
    const qsizetype end = lineEnd < 0 ? head.size() : lineEnd;
    const QString paragraph = head.mid(at, end - at);
    const std::vector<qsizetype> starts = LineStarts(paragraph, font, width);
    const bool more = end < head.size() || look < text.size();
    if (static_cast<int>(starts.size()) < linesLeft ||
        (static_cast<int>(starts.size()) == linesLeft && !more)) {
      shown += paragraph;
      if (end >= head.size()) break;
      shown += u'\n';
      linesLeft -= static_cast<int>(starts.size());
      at = end + 1;
      continue;
    }
    // This paragraph fills the last line: it ends there, with the ellipsis on that line.
    const qsizetype lastStart = starts[static_cast<size_t>(linesLeft - 1)];
    const qsizetype lastEnd = static_cast<size_t>(linesLeft) < starts.size()
                                  ? starts[static_cast<size_t>(linesLeft)]
                                  : paragraph.size();
    shown += paragraph.left(lastStart);
    QString last = paragraph.mid(lastStart, lastEnd - lastStart);
    while (!last.isEmpty() && last.back().isSpace()) last.chop(1);
    shown += metrics.elidedText(last + kEllipsis, Qt::ElideRight, width);
    return shown;
  }
  return look < text.size() ? shown + kEllipsis : shown;
}

}  // namespace framework
