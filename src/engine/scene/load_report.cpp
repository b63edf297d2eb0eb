#include "engine/scene/load_report.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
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

void tidyProblems(std::vector<SceneProblem>& problems) {
  std::map<std::string, std::size_t> fileOrder;
  for (const SceneProblem& p : problems) fileOrder.emplace(p.file, fileOrder.size());
  auto key = [&fileOrder](const SceneProblem& p) {
    return std::tie(fileOrder.at(p.file), p.line, p.column, p.jsonPath, p.expected, p.found);
  };
  std::stable_sort(problems.begin(), problems.end(),
                   [&key](const SceneProblem& a, const SceneProblem& b) { return key(a) < key(b); });
  problems.erase(std::unique(problems.begin(), problems.end(),
                             [&key](const SceneProblem& a, const SceneProblem& b) { return key(a) == key(b); }),
                 problems.end());
}

}  // namespace pounce
