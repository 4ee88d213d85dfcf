#include "support/ScriptedHost.h"

namespace varn::test {

ScriptedHost::ScriptedHost() { SetHost(this); }

ScriptedHost::~ScriptedHost() { SetHost(nullptr); }

MsgAnswer ScriptedHost::Message(const std::string& text, MsgButtons buttons, MsgIcon icon) {
  Messages.push_back({text, buttons, icon});
  if (buttons == MsgButtons::OK) return MsgAnswer::OK;
  if (Answers.empty()) return MsgAnswer::No;
  const MsgAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

std::string ScriptedHost::ChooseFileToOpen(const std::string& title, const std::string&,
                                           const std::string&) {
  DialogTitles.push_back(title);
  if (FileChoices.empty()) return {};
  std::string choice = FileChoices.front();
  FileChoices.pop_front();
  return choice;
}

}  // namespace varn::test
