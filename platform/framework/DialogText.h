#pragma once

#include <QFont>
#include <QString>

namespace framework {

// Outside text in a dialog is cut to what the screen can show: the lines it makes at that width in that
// font (line ends and word wrapping alike), at most maxLines of them, the last ending in an ellipsis
// when anything was left out. Text that fits comes back as it is. Only about maxLines lines' worth of
// the text is ever laid out, so a text of any length is cut in bounded time.
QString CutDialogText(const QString& text, const QFont& font, int width, int maxLines);

}  // namespace framework
