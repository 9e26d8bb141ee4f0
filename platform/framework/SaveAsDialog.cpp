/*
 * Both showing methods describe the dialog as a ShownDialog and hand it to the current dialog
 * presenter, which answers a path; an empty path means the user cancelled and gives nil.
 */
#include "platform/framework/SaveAsDialog.h"

#include "platform/framework/DialogPresenter.h"
#include "platform/framework/FolderItem.h"
#include "platform/framework/Window.h"

namespace framework {
namespace {

Ref<FolderItem> Show(const SaveAsDialog& dialog, const Ref<Window>& parent, bool within) {
  ShownDialog shown;
  shown.kind = ShownDialog::Kind::SaveAsDialog;
  shown.title = dialog.Title;
  shown.message = dialog.PromptText;
  shown.withinWindow = within;
  // A parent that is nil or no longer open leaves the dialog without one.
  if (parent && parent->IsOpen()) shown.parent = parent->NativeWindow();
  if (dialog.InitialDirectory) shown.initialDirectory = dialog.InitialDirectory->Path().string();
  shown.suggestedFileName = dialog.SuggestedFileName;
  const String chosen = CurrentDialogPresenter().PresentSaveAs(shown);
  return chosen.empty() ? nullptr : GetFolderItem(chosen);
}

}  // namespace

Ref<FolderItem> SaveAsDialog::ShowModal() { return Show(*this, nullptr, false); }

Ref<FolderItem> SaveAsDialog::ShowModalWithin(const Ref<Window>& parent) { return Show(*this, parent, true); }

}  // namespace framework
