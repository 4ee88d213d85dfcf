#pragma once

#include <string>
#include <vector>

#include "textio/VarnError.h"

namespace varn {

// One file that an export did not write, and why, in a modder's words.
struct ExportFailure {
  std::string FileName;
  std::string Reason;
};

// Raised once an export of several files has tried every one of them: one message that
// names each file that was not written and why, one file a line.
class ExportFailed : public VarnError {
 public:
  explicit ExportFailed(std::vector<ExportFailure> failures);
  const std::vector<ExportFailure>& Failures() const { return failures_; }

 private:
  std::vector<ExportFailure> failures_;
};

// The failure of FileName for the exception being handled; call it inside a catch block.
ExportFailure CurrentExportFailure(const std::string& fileName);

}  // namespace varn
