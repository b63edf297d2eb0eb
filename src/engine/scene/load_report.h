// Load reports: every problem a scene load found, each with its file, place and JSON path.
#pragma once

#include <string>
#include <vector>

namespace pounce {

struct SceneProblem {
  std::string file;  ///< as the report names it: the scene file as given, or assets folder + path
  int line = 0;      ///< 1-based; 0 when the problem has no place (the file cannot be read)
  int column = 0;    ///< 1-based, counted in characters
  std::string
      jsonPath;  ///< JSON pointer of the value ("/nodes/3/components/0/speed"); empty for syntax
  std::string expected;
  std::string found;

  /// `assets/house.json:12:7: /nodes/0/components/1/speed: expected a number, found text "fast"`
  [[nodiscard]] std::string message() const;
};

struct LoadReport {
  std::vector<SceneProblem> problems;

  [[nodiscard]] bool ok() const noexcept { return problems.empty(); }
  /// Every problem's message, one per line (each line ends with a newline); empty when ok.
  [[nodiscard]] std::string text() const;
};

/// "a.json -> b.json -> c.json", the middle of a long chain shortened to a count.
[[nodiscard]] std::string describeChain(const std::vector<std::string>& names);

/// Sorts the problems (those of `mainFile` first, then the other files by name, each by place)
/// and drops repeats, such as the same template problem met once per copy.
void tidyProblems(std::vector<SceneProblem>& problems, const std::string& mainFile);

}  // namespace pounce
