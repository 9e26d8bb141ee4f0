/*
 * Mirrors the title, highlight and menu onto the desktop's single status item only after
 * CreateMenu succeeded and while the relay names this object as owner; before that, the setters
 * only store values, which CreateMenu pushes. A chosen menu index comes back through Chosen as an
 * Action event.
 */
#include "platform/kit/NSStatusItemMBS.h"

#include "platform/desktop/Desktop.h"
#include "platform/framework/Application.h"
#include "platform/kit/StatusItemRelay.h"

#include <QString>

namespace kit {

NSStatusItemMBS::NSStatusItemMBS() = default;

NSStatusItemMBS::~NSStatusItemMBS() { StatusItemRelay::Forget(this); }

bool NSStatusItemMBS::CreateMenu() {
  desktop::Desktop& desk = framework::CurrentDesktop();
  if (!desk.createStatusItem()) return false;
  created_ = true;
  // Ownership is taken before the pushes below, because PublishMenu checks Owns.
  StatusItemRelay::Own(this);
  desk.setStatusTitle(QString::fromStdString(title_));
  desk.setStatusHighlight(highlightMode_);
  PublishMenu();
  return true;
}

void NSStatusItemMBS::Title(const framework::String& title) {
  title_ = title;
  if (created_ && StatusItemRelay::Owns(this))
    framework::CurrentDesktop().setStatusTitle(QString::fromStdString(title_));
}

void NSStatusItemMBS::HighlightMode(bool highlight) {
  highlightMode_ = highlight;
  if (created_ && StatusItemRelay::Owns(this)) framework::CurrentDesktop().setStatusHighlight(highlight);
}

void NSStatusItemMBS::Menu(const framework::Ref<NSMenuMBS>& menu) {
  // The old menu stops pointing here, so its later addItem calls no longer republish this item.
  if (menu_) menu_->shownBy_.reset();
  menu_ = menu;
  // weak_from_this is empty when this object is not held by a shared_ptr; the menu then never
  // triggers a republish.
  if (menu_) menu_->shownBy_ = weak_from_this();
  PublishMenu();
}

void NSStatusItemMBS::PublishMenu() {
  if (!created_ || !StatusItemRelay::Owns(this)) return;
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
  // A position outside the menu, or a disabled item, raises nothing.
  if (!chosen || !chosen->Enabled()) return;
  framework::RaiseEvent([&] { chosen->Event_Action(); });
}

}  // namespace kit
