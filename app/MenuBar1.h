#pragma once

#include "platform/framework/MenuBar.h"

// The program's one menu bar: File with Quit, Edit with the standard editing commands. The control panel
// and the settings window both carry it.
class MenuBar1 : public framework::MenuBar {
 public:
  MenuBar1();

  void Untitled0();
  void Untitled1();
};

// The accessor of the one MenuBar1: made on first use and kept until the run ends.
class MenuBar1Accessor {
 public:
  framework::Ref<class MenuBar1> operator()() const;
  framework::Ref<class MenuBar1> operator->() const { return (*this)(); }
};
inline const MenuBar1Accessor MenuBar1;
