/*
 * Records every dialog shown, runs the probe, and answers each dialog from queues that tests fill
 * in order. The presenter it replaced comes back when it is destroyed.
 */
#include "tests/support/ScriptedDialogs.h"

namespace testing_support {

ScriptedDialogs::ScriptedDialogs() : previous_(framework::SetDialogPresenter(this)) {}

ScriptedDialogs::~ScriptedDialogs() { framework::SetDialogPresenter(previous_); }

int ScriptedDialogs::Present(const framework::ShownDialog& dialog) {
  shown_.push_back(dialog);
  if (probe_) probe_(dialog);
  // Answers are used one per dialog, first in, first out.
  if (answers_.empty()) return 0;
  const int answer = answers_.front();
  answers_.pop_front();
  return answer;
}

framework::String ScriptedDialogs::PresentSaveAs(const framework::ShownDialog& dialog) {
  shown_.push_back(dialog);
  if (probe_) probe_(dialog);
  if (saveAnswers_.empty()) return "";
  std::string answer = saveAnswers_.front();
  saveAnswers_.pop_front();
  return answer;
}

}  // namespace testing_support
