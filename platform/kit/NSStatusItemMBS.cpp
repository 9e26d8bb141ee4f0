#include "platform/kit/NSStatusItemMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"

#include <QString>

namespace kit {

// The desktop reports choices to one listener that lives as long as the program, so that it never holds
// a status item object that is gone; this relay hands them to the object that owns the item.
class StatusItemRelay : public desktop::StatusItemListener {
 public:
  static StatusItemRelay& Instance() {
    static StatusItemRelay relay;
    return relay;
  }
  void Own(NSStatusItemMBS* item) {
    owner_ = item;
    framework::CurrentDesktop().setStatusItemListener(this);
  }
  void Forget(NSStatusItemMBS* item) {
    if (owner_ == item) owner_ = nullptr;
  }
  bool Owns(const NSStatusItemMBS* item) const { return owner_ == item; }
  void statusItemChosen(int index) override {
    if (owner_) owner_->Chosen(index);
  }

 private:
  NSStatusItemMBS* owner_ = nullptr;
};

NSStatusItemMBS::NSStatusItemMBS() = default;

NSStatusItemMBS::~NSStatusItemMBS() { StatusItemRelay::Instance().Forget(this); }

bool NSStatusItemMBS::CreateMenu() {
  desktop::Desktop& desk = framework::CurrentDesktop();
  if (!desk.createStatusItem()) return false;
  created_ = true;
  StatusItemRelay::Instance().Own(this);
  desk.setStatusTitle(QString::fromStdString(title_));
  desk.setStatusHighlight(highlightMode_);
  PublishMenu();
  return true;
}

void NSStatusItemMBS::Title(const framework::String& title) {
  title_ = title;
  if (created_ && StatusItemRelay::Instance().Owns(this))
    framework::CurrentDesktop().setStatusTitle(QString::fromStdString(title_));
}

void NSStatusItemMBS::HighlightMode(bool highlight) {
  highlightMode_ = highlight;
  if (created_ && StatusItemRelay::Instance().Owns(this))
    framework::CurrentDesktop().setStatusHighlight(highlight);
}

void NSStatusItemMBS::Menu(const framework::Ref<NSMenuMBS>& menu) {
  if (menu_) menu_->shownBy_.reset();
  menu_ = menu;
  if (menu_) menu_->shownBy_ = weak_from_this();
  PublishMenu();
}

void NSStatusItemMBS::PublishMenu() {
  if (!created_ || !StatusItemRelay::Instance().Owns(this)) return;
  std::vector<desktop::StatusMenuEntry> entries;
  if (menu_) {
    for (const auto& item : menu_->items_)
      entries.push_back({QString::fromStdString(item->Title()), item->Enabled()});
  }
  framework::CurrentDesktop().setStatusMenu(entries);
}

void NSStatusItemMBS::Chosen(int index) {
  // Held for the event: the action may replace the menu or drop the item.
  const framework::Ref<NSMenuMBS> menu = menu_;
  if (!menu) return;
  const framework::Ref<NSMenuItemMBS> chosen = menu->item(index);
  if (!chosen || !chosen->Enabled()) return;
  framework::RaiseEvent([&] { chosen->Event_Action(); });
}

}  // namespace kit
