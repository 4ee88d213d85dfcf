#pragma once

#include <string>

#include "project/Settings.h"
#include "textio/Host.h"

namespace varn {

// A host that answers the settings values from a Settings record and holds a pointer to
// the open project. The command line and the tests build on it; the message and dialog
// calls stay for them to decide.
class SettingsHost : public Host {
 public:
  Settings Values;
  VarnProject* OpenProject = nullptr;

  std::string Language() const override { return Values.Language; }
  std::string VarnPath() const override { return Values.VarnPath; }
  std::string StructurePath() const override { return Values.StructurePath; }
  std::string TempPath() const override { return Values.TempPath; }
  VarnProject* Project() const override { return OpenProject; }
  void Status(const std::string&) override {}
  void SetBusy(bool) override {}
};

}  // namespace varn
