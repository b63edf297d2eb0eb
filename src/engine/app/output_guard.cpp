/*
 * Compares each file a run would write with the files it reads or keeps, and with the other
 * outputs. ownFiles lists what must survive, and outputsOverOwnFiles holds each output path
 * against that list through sameFile. Two files that exist are compared by device and inode;
 * otherwise the places where writes would land are compared. An output that passes joins the list,
 * so a later output cannot reuse it. Stdout has no path, so it is checked last through its
 * descriptor.
 */
#include "engine/app/output_guard.h"

#include "engine/platform/analytics.h"
#include "engine/platform/settings_store.h"
#include "engine/window/key_bindings.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace pounce {
namespace {

namespace fs = std::filesystem;

// A file that must not be overwritten, with the phrase that names it in the report.
struct OwnFile {
  fs::path path;
  std::string what;
};

// Inode numbers are unique only within one device, so both fields are needed to tell files apart.
struct Identity {
  dev_t device;
  ino_t inode;
  bool operator==(const Identity&) const = default;
};

Identity identityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino};
}

// Follows links, as stat does. Empty on any stat failure, not only for a missing file.
std::optional<Identity> identityOf(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return identityOf(st);
}

// Where a write to `path` lands: links followed, also a dangling last one (opening it for
// writing makes the file it names).
fs::path landing(fs::path path) {
  std::error_code ec;
  // The hop limit ends a cycle of links, which would otherwise loop forever.
  for (int hops = 0; hops < 40 && fs::is_symlink(path, ec); ++hops) {
    const fs::path target = fs::read_symlink(path, ec);
    if (ec) break;
    // A relative target counts from the link's own folder, not the working directory: `data/a`
    // pointing to `b` becomes `data/b`.
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  // The weak form accepts a path whose last parts do not exist yet, which is normal for an output.
  const fs::path resolved = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return ec ? path.lexically_normal() : resolved;
}

// An output often does not exist before the run, so it has no inode; then `./r.txt` and `r.txt`
// match because both land on the same absolute path.
bool sameFile(const fs::path& a, const fs::path& b) {
  const auto ia = identityOf(a);
  const auto ib = identityOf(b);
  if (ia && ib) return *ia == *ib;  // hard links and bind mounts too
  return landing(a) == landing(b);
}

// The store's side files are listed whether or not they exist now; sameFile can still match a
// missing one by its path.
std::vector<OwnFile> ownFiles(const LaunchOptions& options, const fs::path& sceneFile,
                              const fs::path& dataDir) {
  const fs::path store = dataDir / kSettingsFileName;
  std::vector<OwnFile> own = {
      {store, "the settings store"},
      {store.string() + "-journal", "the settings store's journal"},
      {store.string() + "-wal", "the settings store's log"},
      {store.string() + "-shm", "the settings store's shared memory"},
      {dataDir / kAnalyticsFileName, "the analytics file"},
      {dataDir / kKeyBindingsFileName, "the key file"},
      {sceneFile, "the scene file"},
  };
  if (!options.input.empty()) own.push_back({options.input, "the input script"});
  if (!options.replay.empty()) own.push_back({options.replay, "the replay"});
  return own;
}

}  // namespace

std::string outputsOverOwnFiles(const LaunchOptions& options, const fs::path& sceneFile,
                                const fs::path& dataDir) {
  std::vector<OwnFile> own = ownFiles(options, sceneFile, dataDir);
  struct Output {
    const char* option;
    fs::path path;
  };
  std::vector<Output> outputs;
  // "-" means stdout, not a file of that name, so it stays out of the path checks.
  if (!options.events.empty() && options.events != "-")
    outputs.push_back({"--events", options.events});
  if (!options.screenshot.empty()) outputs.push_back({"--screenshot", options.screenshot});
  if (!options.record.empty()) outputs.push_back({"--record", options.record});
  for (const Output& out : outputs) {
    for (const OwnFile& file : own) {
      if (sameFile(out.path, file.path)) {
        return "pounce: " + std::string(out.option) + " " + out.path.string() + " is " + file.what +
               " (" + file.path.string() + "); choose another file to write";
      }
    }
    // Makes this output a kept file for the next ones: with `--events a.txt --record a.txt`, the
    // record is refused as "the file of --events".
    own.push_back({out.path, "the file of " + std::string(out.option)});
  }
  // The shell opened stdout already; writing events into a kept file would still corrupt it.
  struct stat st {};
  // Only a regular file can be one of the kept files; a terminal or a pipe needs no comparison.
  if (options.events == "-" && ::fstat(STDOUT_FILENO, &st) == 0 && S_ISREG(st.st_mode)) {
    // By now the list also holds the screenshot and record files, so stdout redirected into one of
    // those is refused too. A file that does not exist has no identity and never matches.
    for (const OwnFile& file : own) {
      if (identityOf(st) == identityOf(file.path)) {
        return "pounce: --events - writes to stdout, which is " + file.what + " (" +
               file.path.string() + "); choose another file to write";
      }
    }
  }
  return {};
}

}  // namespace pounce
