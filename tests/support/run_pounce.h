// Runs the real pounce executable and collects its exit code, its output and its events.
#pragma once

#include "support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace pounce::testing {

struct PounceRun {
  int exitCode = -1;
  std::string out;  ///< stdout
  std::string err;  ///< stderr
  std::vector<nlohmann::json> events;

  /// The events of one type, in order.
  [[nodiscard]] std::vector<nlohmann::json> of(const std::string& type) const;
};

/// Runs `pounce ARGS...`; with `withEvents` set, adds --events FILE and reads it back.
/// `environment` goes to env(1) first: "NAME=VALUE" sets, "-u", "NAME" unsets.
PounceRun runPounce(const std::vector<std::string>& args, const TempFolder& scratch,
                    bool withEvents = true, const std::vector<std::string>& environment = {});

/// Writes `text` to a file in the folder and returns its path.
std::string writeFile(const TempFolder& folder, const std::string& name, const std::string& text);

}  // namespace pounce::testing
