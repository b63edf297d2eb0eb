/*
 * Formats problems as report lines, shortens long chains of names, and puts a problem list into a
 * stable order without repeats.
 */
#include "engine/scene/load_report.h"

#include "engine/core/log.h"

#include <fmt/format.h>

#include <algorithm>
#include <tuple>

namespace pounce {

std::string SceneProblem::message() const {
  std::string out = file;
  if (line > 0) out += fmt::format(":{}:{}", line, column);
  out += ": ";
  // The texts quote the file, which may hold anything; the report stays one line.
  if (!jsonPath.empty()) out += printable(jsonPath) + ": ";
  out += "expected " + printable(expected) + ", found " + printable(found);
  return out;
}

std::string LoadReport::text() const {
  std::string out;
  for (const SceneProblem& p : problems) out += p.message() + "\n";
  return out;
}

std::string describeChain(const std::vector<std::string>& names) {
  constexpr std::size_t shown = 4;  // at each end of a long chain
  std::string chain;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Up to eight names are shown in full. With ten, names 0 to 3 are followed by "(2 more)", and
    // `i` jumps to 6 so that the last four end the chain.
    if (names.size() > 2 * shown && i == shown) {
      chain += fmt::format(" -> ({} more)", names.size() - 2 * shown);
      i = names.size() - shown;
    }
    chain += (chain.empty() ? "" : " -> ") + names[i];
  }
  return chain;
}

void tidyProblems(std::vector<SceneProblem>& problems, const std::string& mainFile) {
  auto key = [&mainFile](const SceneProblem& p) {
    using Key = std::tuple<bool, const std::string&, int, int, const std::string&,
                           const std::string&, const std::string&>;
    // false sorts before true, which puts the main file first. The tuple refers to the problem's
    // strings instead of copying them.
    return Key(p.file != mainFile, p.file, p.line, p.column, p.jsonPath, p.expected, p.found);
  };
  std::stable_sort(
      problems.begin(), problems.end(),
      [&key](const SceneProblem& a, const SceneProblem& b) { return key(a) < key(b); });
  // unique() drops only neighbours, so it relies on the sort above using the same key.
  problems.erase(std::unique(problems.begin(), problems.end(),
                             [&key](const SceneProblem& a, const SceneProblem& b) {
                               return key(a) == key(b);
                             }),
                 problems.end());
}

}  // namespace pounce
