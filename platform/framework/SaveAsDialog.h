#pragma once

#include "platform/framework/Ref.h"
#include "platform/framework/Text.h"

namespace framework {

class FolderItem;
class Window;

// The platform's dialog for choosing where to save a file. It asks before replacing a file that is
// there.
class SaveAsDialog {
 public:
  Ref<FolderItem> InitialDirectory;
  String PromptText;
  String SuggestedFileName;
  String Title;

  // Answers the file chosen, nil when the user cancelled.
  Ref<FolderItem> ShowModal();
  // Attached to a window (a sheet): modal within it.
  Ref<FolderItem> ShowModalWithin(const Ref<Window>& parent);
};

}  // namespace framework
