#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"
#include "platform/kit/NSMenuMBS.h"

#include <memory>

namespace kit {

// The program's item in the desktop's tray: its title is what the user sees, and a click on it opens its
// menu, whose chosen item gets its Action event. The desktop has one status item: the object that made it
// last owns it. It stays on the desktop until the program ends; once its object is gone, its menu does
// nothing.
class NSStatusItemMBS : public std::enable_shared_from_this<NSStatusItemMBS> {
 public:
  NSStatusItemMBS();
  ~NSStatusItemMBS();
  NSStatusItemMBS(const NSStatusItemMBS&) = delete;
  NSStatusItemMBS& operator=(const NSStatusItemMBS&) = delete;

  // Puts the item on the desktop; answers False when the desktop has nowhere to show it. Title,
  // highlighting and menu set before are shown from then on.
  bool CreateMenu();

  const framework::String& Title() const { return title_; }
  void Title(const framework::String& title);
  // True: the item looks pressed while its menu is open.
  bool HighlightMode() const { return highlightMode_; }
  void HighlightMode(bool highlight);
  const framework::Ref<NSMenuMBS>& Menu() const { return menu_; }
  void Menu(const framework::Ref<NSMenuMBS>& menu);

 private:
  friend class NSMenuMBS;
  friend class StatusItemRelay;
  void PublishMenu();
  void Chosen(int index);

  bool created_ = false;
  framework::String title_;
  bool highlightMode_ = false;
  framework::Ref<NSMenuMBS> menu_;
};

}  // namespace kit
