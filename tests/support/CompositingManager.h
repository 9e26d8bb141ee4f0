#pragma once

#include "tests/support/ChildProcess.h"
#include "tests/support/XUser.h"

namespace testing_support {

// xcompmgr on the display the user's client is connected to: started by the constructor, which returns
// once it owns the compositing manager selection (or gave up waiting), and ended by the destructor.
class CompositingManager {
 public:
  // Plain, or with the soft shadows it puts under every window that it does not take for translucent (an
  // ARGB window is one): xcompmgr -c.
  enum class Shadows { None, UnderOpaqueWindows };
  explicit CompositingManager(XUser& user, Shadows shadows = Shadows::None);

  // Whether it took over the screen: overlays made from now on are blended by it.
  bool Running() const { return running_; }

 private:
  ChildProcess manager_;
  bool running_ = false;
};

}  // namespace testing_support
