#pragma once

#include "platform/desktop/Desktop.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QMenu;
class QSystemTrayIcon;

namespace desktop {

// The status item as Qt's tray icon, on Qt's own connection (StatusNotifierItem or an XEmbed tray,
// whichever the session has). A tray shows pictures, not words, so the title is drawn into the icon.
class X11StatusItem : public QObject {
 public:
  X11StatusItem();
  ~X11StatusItem() override;

  // Answers False when the session has no tray to put it in.
  bool create(const QString& title);
  void setMenu(const std::vector<StatusMenuEntry>& entries);
  void setListener(StatusItemListener* listener) { listener_ = listener; }

 private:
  std::unique_ptr<QMenu> menu_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  StatusItemListener* listener_ = nullptr;
};

}  // namespace desktop
