// The bundled house, and the picture scenes beside the screenshots, stay free of problems as
// `pounce check` reads them.
#include "support/run_pounce.h"

#include <gtest/gtest.h>

namespace pounce::testing {
namespace {

TEST(HouseCheck, TheHouseAndThePictureScenesHaveNoProblems) {
  TempFolder scratch;
  const std::string assets = std::string(POUNCE_BINARY_DIR) + "/assets";
  for (const std::string& file :
       {assets + "/house.json",
        std::string(POUNCE_SOURCE_DIR) + "/docs/screenshots/room_scene.json",
        std::string(POUNCE_SOURCE_DIR) + "/docs/screenshots/characters_scene.json"}) {
    const PounceRun run = runPounce({"check", file, "--assets", assets}, scratch, false);
    EXPECT_EQ(run.exitCode, 0) << file << "\n" << run.out << run.err;
    EXPECT_NE(run.out.find("no problems"), std::string::npos) << run.out;
  }
}

}  // namespace
}  // namespace pounce::testing
