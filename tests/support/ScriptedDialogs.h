#pragma once

#include "platform/framework/DialogPresenter.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// Stands in for the user at modal dialogs: records each dialog and answers it with the next scripted
// button (the first button when nothing is scripted). Installed for its lifetime.
class ScriptedDialogs : public framework::DialogPresenter {
 public:
  ScriptedDialogs();
  ~ScriptedDialogs() override;

  void AnswerNext(int buttonIndex) { answers_.push_back(buttonIndex); }
  // The path the next save dialog answers; a save dialog with nothing scripted is cancelled.
  void AnswerNextSaveAs(std::string path) { saveAnswers_.push_back(std::move(path)); }
  // Runs while the dialog is up (to look at the dock icon, say).
  void WhileShown(std::function<void(const framework::ShownDialog&)> probe) { probe_ = std::move(probe); }

  const std::vector<framework::ShownDialog>& Shown() const { return shown_; }
  int Present(const framework::ShownDialog& dialog) override;
  framework::String PresentSaveAs(const framework::ShownDialog& dialog) override;

 private:
  framework::DialogPresenter* previous_;
  std::deque<int> answers_;
  std::deque<std::string> saveAnswers_;
  std::vector<framework::ShownDialog> shown_;
  std::function<void(const framework::ShownDialog&)> probe_;
};

}  // namespace testing_support
