#pragma once

#include "textio/Host.h"

namespace varn {

// Shows the host's busy pointer for as long as it lives, and puts it back however the
// operation ends.
class BusyPointer {
 public:
  BusyPointer() { TheHost().SetBusy(true); }
  ~BusyPointer() { TheHost().SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace varn
