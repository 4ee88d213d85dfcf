/*
 * Implements the scripted host's dialogs. Each question or file dialog is recorded and then
 * answered from the front of its queue. The constructor installs the host and the destructor
 * removes it, checking that every queued answer was used.
 */
#include "support/ScriptedHost.h"

#include <gtest/gtest.h>

namespace varn::test {

ScriptedHost::ScriptedHost() { SetHost(this); }

ScriptedHost::~ScriptedHost() {
  SetHost(nullptr);
  EXPECT_TRUE(Answers.empty()) << Answers.size() << " scripted answers were never asked for";
  EXPECT_TRUE(FileChoices.empty())
      << FileChoices.size() << " scripted file choices were never asked for";
}

MsgAnswer ScriptedHost::Message(const std::string& text, MsgButtons buttons, MsgIcon icon) {
  Messages.push_back({text, buttons, icon});
  // Plain OK messages take no scripted answer, so only questions use up the Answers queue.
  if (buttons == MsgButtons::OK) return MsgAnswer::OK;
  if (Answers.empty()) {
    ADD_FAILURE() << "Unexpected question: " << text;
    return MsgAnswer::No;
  }
  const MsgAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::string ScriptedHost::ChooseFileToOpen(const std::string& title, const std::string&,
                                           const std::string&) {
  DialogTitles.push_back(title);
  if (FileChoices.empty()) {
    ADD_FAILURE() << "Unexpected file dialog: " << title;
    return {};
  }
  std::string choice = FileChoices.front();
  // Choices are consumed in order, so a test queues them in the order the dialogs will open.
  FileChoices.pop_front();
  return choice;
}

}  // namespace varn::test
