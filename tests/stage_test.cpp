#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "common/reg_ini.h"
#include "platform/machine.h"

namespace {

// With no TARVO_ROOT the staged machine root is used, and its installation ini
// pair points into the staged suite.
TEST(Stage, DefaultRootHoldsTheInstallationIniPair) {
  const char* old = getenv("TARVO_ROOT");
  std::string saved = old ? old : "";
  unsetenv("TARVO_ROOT");
  std::string stage = std::filesystem::canonical(VORPEL_STAGE_DIR).string();
  EXPECT_EQ(platform::MachineRoot(), stage + "/root");
  EXPECT_EQ(std::string(GetComponentPath("VOK", "vok.dll", nullptr)), std::string(VORPEL_STAGE_DIR) + "/suite/vok.dll");
  EXPECT_EQ(std::string(GetLogFolder()), std::string(VORPEL_STAGE_DIR) + "/root/tarvologs/");
  if (old) setenv("TARVO_ROOT", saved.c_str(), 1);
}

}  // namespace
