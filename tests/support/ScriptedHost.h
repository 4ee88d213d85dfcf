#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "project/SettingsHost.h"

namespace varn::test {

// A host for tests: answers questions from a queue, records every message shown, and
// installs itself as the core's host for its lifetime. A question or file dialog that
// finds its queue empty fails the test (it was not expected) and is answered No or
// cancelled; an answer still queued when the host goes fails the test too.
class ScriptedHost : public SettingsHost {
 public:
  struct Shown {
    std::string Text;
    MsgButtons Buttons;
    MsgIcon Icon;
  };

  ScriptedHost();
  ~ScriptedHost() override;

  std::deque<MsgAnswer> Answers;        // answers to questions; OK when empty
  std::deque<std::string> FileChoices;  // answers to open dialogs; "" (cancel) when empty
  std::vector<Shown> Messages;
  std::vector<std::string> DialogTitles;
  std::vector<std::string> StatusTexts;
  std::vector<std::pair<std::size_t, std::size_t>> ProgressSteps;  // done, total
  int BusyDepth = 0;

  MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon) override;
  std::string ChooseFileToOpen(const std::string& title, const std::string& filter,
                               const std::string& initialFolder) override;
  void Status(const std::string& text) override { StatusTexts.push_back(text); }
  void SetBusy(bool busy) override { BusyDepth += busy ? 1 : -1; }
  void Progress(std::size_t done, std::size_t total) override {
    ProgressSteps.emplace_back(done, total);
  }
};

}  // namespace varn::test
