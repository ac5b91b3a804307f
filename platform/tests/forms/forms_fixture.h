// Every forms test starts from a fresh application with its own script.
#pragma once

#include <gtest/gtest.h>

#include "platform/forms/forms.h"

namespace formstest {

using namespace platform::forms;

class FormsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App().Reset();
    App().SetInput(&script);
  }
  void TearDown() override { App().Reset(); }
  Script script;
};

}  // namespace formstest
