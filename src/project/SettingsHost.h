#pragma once

#include <string>

#include "project/Settings.h"
#include "textio/Host.h"

namespace varn {

// A host that answers the settings values from a Settings record. The command line and the tests
// build on it; the message and dialog calls stay for them to decide.
class SettingsHost : public Host {
 public:
  Settings Values;

  std::string Language() const override { return Values.Language; }
  std::string VarnPath() const override { return Values.VarnPath; }
  std::string StructurePath() const override { return Values.StructurePath; }
  std::string TempPath() const override { return Values.TempPath; }
  void Status(const std::string&) override {}
  void SetBusy(bool) override {}
};

}  // namespace varn
