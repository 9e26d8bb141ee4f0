#pragma once

#include "platform/desktop/Desktop.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace desktop {

// The status item as Qt's tray icon, on Qt's own connection (StatusNotifierItem or an XEmbed tray,
// whichever the session has), showing its title drawn as the icon. A click with the left or the right
// button opens the menu.
class X11StatusItem : public QObject {
 public:
  // A session that is still starting may put up its panel a moment after the program: a tray that
  // appears this long after the item was constructed still counts.
  static constexpr std::chrono::milliseconds kTrayGrace{5000};

  X11StatusItem();
  ~X11StatusItem() override;

  // Answers False when no tray has appeared by the end of the grace; waits for one until then.
  bool create();
  void setTitle(const QString& title);
  void setHighlight(bool highlight);
  void setMenu(const std::vector<StatusMenuEntry>& entries);
  void setListener(StatusItemListener* listener) { listener_ = listener; }

 private:
  void showIcon(bool highlighted);

  std::chrono::steady_clock::time_point constructed_;
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  StatusItemListener* listener_ = nullptr;
  QString title_;
  bool highlight_ = false;
};

}  // namespace desktop
