#pragma once

#include <string>

#include "project/SettingsHost.h"

namespace varn::bench {

// The host of a benchmark: every question gets the same answer and no file is chosen.
class QuietHost : public SettingsHost {
 public:
  explicit QuietHost(MsgAnswer answer = MsgAnswer::Yes) : answer_(answer) {}
  MsgAnswer Message(const std::string&, MsgButtons, MsgIcon) override { return answer_; }
  std::string ChooseFileToOpen(const std::string&, const std::string&,
                               const std::string&) override {
    return {};
  }

 private:
  MsgAnswer answer_;
};

}  // namespace varn::bench
