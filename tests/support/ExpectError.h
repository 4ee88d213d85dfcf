#pragma once

#include <gtest/gtest.h>

#include <utility>

#include "textio/VarnError.h"

namespace varn::test {

// Runs Action and gives back the VarnError it raised, so a test can look at its text too.
// Fails the test when Action raises nothing or an error of another number than Number.
template <class Action>
VarnError ExpectVarnError(int number, Action&& action) {
  try {
    std::forward<Action>(action)();
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Number(), number) << error.Description();
    return error;
  }
  ADD_FAILURE() << "no error " << number << " was raised";
  return VarnError(0, "", "");
}

}  // namespace varn::test
