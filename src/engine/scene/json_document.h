// JsonDocument: a parsed JSON file that remembers where every value was written, so problems
// can name a line and column. nlohmann::json keeps no places, so the text is read by a small
// parser of our own that builds the nlohmann value and a table from JSON pointer to place.
#pragma once

#include "engine/scene/load_report.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pounce {

struct TextPlace {
  int line = 1;    ///< 1-based
  int column = 1;  ///< 1-based, in characters (a multi-byte UTF-8 character counts once)
};

/// Appends one segment to a JSON pointer, escaping '~' and '/' as the pointer syntax requires.
void appendPointer(std::string& pointer, std::string_view segment);

class JsonDocument {
 public:
  /// Nesting deeper than this is a syntax problem (it keeps hostile files from exhausting the
  /// stack).
  static constexpr int MaxDepth = 200;

  /// Parses `text`; `file` is how problems name it. A syntax error adds one problem and gives
  /// nullptr; a key written twice in one object adds a problem (the later value is kept).
  static std::shared_ptr<const JsonDocument> parse(std::string file, std::string_view text,
                                                   std::vector<SceneProblem>& problems);
  /// Reads and parses a file; one that cannot be read adds a problem and gives nullptr.
  static std::shared_ptr<const JsonDocument> read(const std::filesystem::path& path,
                                                  std::string file,
                                                  std::vector<SceneProblem>& problems);

  [[nodiscard]] const std::string& file() const noexcept { return file_; }
  [[nodiscard]] const nlohmann::json& root() const noexcept { return root_; }
  /// Where the value at `pointer` starts (for an object member: where its key starts). A pointer
  /// into something that was not written gives the place of its deepest written part.
  [[nodiscard]] TextPlace place(std::string_view pointer) const;
  /// A problem at the value `pointer` names.
  [[nodiscard]] SceneProblem problem(std::string pointer, std::string expected,
                                     std::string found) const;

 private:
  explicit JsonDocument(std::string file) : file_(std::move(file)) {}

  std::string file_;
  nlohmann::json root_;
  std::unordered_map<std::string, TextPlace> places_;
};

}  // namespace pounce
