// The man page and --help name the same options and the same data files: an option added to the
// command line without a line in dist/pounce.6 (or one left there after it went) fails here.
#include "engine/platform/analytics.h"
#include "engine/platform/settings_store.h"
#include "engine/window/key_bindings.h"
#include "support/run_pounce.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace pounce::testing {
namespace {

std::set<std::string> optionsIn(const std::string& text) {
  static const std::regex option(R"((^|[\s,\[(])(--?[a-z][a-z0-9-]*))");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    found.insert((*it)[2]);
  }
  return found;
}

std::string manualText() {
  std::ifstream in(std::string(POUNCE_SOURCE_DIR) + "/dist/pounce.6");
  std::stringstream raw;
  raw << in.rdbuf();
  // troff writes a minus as \- ; the page's own requests start lines with a dot.
  return std::regex_replace(raw.str(), std::regex(R"(\\-)"), "-");
}

TEST(Manual, NamesEveryOptionAndFileOfTheHelpAndNoOther) {
  TempFolder scratch;
  std::string help;
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--help"}, {"play", "--help"}, {"check", "--help"}, {"levels", "--help"}}) {
    const PounceRun run = runPounce(args, scratch, false);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    help += run.out;
  }
  const std::string manual = manualText();
  const std::set<std::string> inHelp = optionsIn(help);
  const std::set<std::string> inManual = optionsIn(manual);
  EXPECT_GT(inHelp.size(), 20u) << help;
  for (const std::string& o : inHelp)
    EXPECT_TRUE(inManual.contains(o)) << o << " is not in pounce.6";
  for (const std::string& o : inManual) EXPECT_TRUE(inHelp.contains(o)) << o << " is not in --help";
  for (const std::string& file : {std::string(kSettingsFileName), std::string(kAnalyticsFileName),
                                  std::string(kKeyBindingsFileName)}) {
    EXPECT_NE(help.find(file), std::string::npos) << file << " is not in --help";
    EXPECT_NE(manual.find(file), std::string::npos) << file << " is not in pounce.6";
  }
}

}  // namespace
}  // namespace pounce::testing
