/*
 * Builds a shell command for the executable, blocks until it ends, and gathers the result from
 * files in the scratch folder. Both output streams and the events go to files of their own, which
 * are read only after the process is done.
 */
#include "support/run_pounce.h"

#include <sys/wait.h>

#include <fstream>
#include <sstream>

namespace pounce::testing {
namespace {

// A file that cannot be opened reads as empty text, which a run without events relies on.
std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A quote inside the argument closes the string, adds an escaped quote and opens it again: it's
// becomes 'it'\''s'.
std::string quoted(const std::string& arg) {
  std::string q = "'";
  for (char c : arg) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

std::vector<nlohmann::json> PounceRun::of(const std::string& type) const {
  std::vector<nlohmann::json> out;
  for (const auto& e : events) {
    if (e.value("type", "") == type) out.push_back(e);
  }
  return out;
}

std::string writeFile(const TempFolder& folder, const std::string& name, const std::string& text) {
  const auto path = folder.path() / name;
  // The unnamed stream is closed at the end of this statement, so the text is on disk before the
  // path is returned.
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

PounceRun runPounce(const std::vector<std::string>& args, const TempFolder& scratch,
                    bool withEvents, const std::vector<std::string>& environment) {
  // Numbers the files of each run, so that a second run in the same scratch folder does not
  // overwrite the first one's.
  static int counter = 0;
  const std::string tag = std::to_string(counter++);
  const auto out = scratch.path() / ("out" + tag);
  const auto err = scratch.path() / ("err" + tag);
  const auto events = scratch.path() / ("events" + tag + ".jsonl");
  std::string command;
  if (!environment.empty()) {
    command = "env";
    for (const auto& e : environment) command += " " + quoted(e);
    command += " ";
  }
  command += quoted(POUNCE_EXECUTABLE);
  for (const auto& a : args) {
    command += ' ';
    command += quoted(a);
  }
  if (withEvents) command += " --events " + quoted(events.string());
  command += " </dev/null >" + quoted(out.string()) + " 2>" + quoted(err.string());
  PounceRun run;
  const int status = std::system(command.c_str());
  // The status comes through the shell; anything but a normal exit becomes -1.
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = readAll(out);
  run.err = readAll(err);
  std::istringstream lines(readAll(events));
  std::string line;
  while (std::getline(lines, line)) {
    // A line that is not valid JSON throws here, so a damaged event stream is not passed over in
    // silence.
    if (!line.empty()) run.events.push_back(nlohmann::json::parse(line));
  }
  return run;
}

}  // namespace pounce::testing
