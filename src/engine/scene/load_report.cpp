#include "engine/scene/load_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace pounce {

std::string SceneProblem::message() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}:{}", line, column);
  out += ": ";
  if (!jsonPath.empty()) out += jsonPath + ": ";
  out += "expected " + expected + ", found " + found;
  return out;
}

std::string LoadReport::text() const {
  std::string out;
  for (const SceneProblem& p : problems) out += p.message() + "\n";
  return out;
}

void tidyProblems(std::vector<SceneProblem>& problems, const std::string& mainFile) {
  auto key = [&mainFile](const SceneProblem& p) {
    using Key = std::tuple<bool, const std::string&, int, int, const std::string&,
                           const std::string&, const std::string&>;
    return Key(p.file != mainFile, p.file, p.line, p.column, p.jsonPath, p.expected, p.found);
  };
  std::stable_sort(
      problems.begin(), problems.end(),
      [&key](const SceneProblem& a, const SceneProblem& b) { return key(a) < key(b); });
  problems.erase(std::unique(problems.begin(), problems.end(),
                             [&key](const SceneProblem& a, const SceneProblem& b) {
                               return key(a) == key(b);
                             }),
                 problems.end());
}

}  // namespace pounce
