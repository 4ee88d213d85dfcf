#pragma once

#include "textio/Host.h"

namespace varn {

// Shows the host's busy pointer for as long as it lives, and puts it back however the
// operation ends.
class BusyPointer {
 public:
  explicit BusyPointer(Host& host = TheHost()) : host_(host) { host_.SetBusy(true); }
  ~BusyPointer() { host_.SetBusy(false); }
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

 private:
  Host& host_;
};

}  // namespace varn
