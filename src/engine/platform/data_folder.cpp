/*
 * Picks the folder the game stores its files in, checks that it can be used, and locks it against
 * a second game. Failures come back as text for the caller to show, not as exceptions thrown on
 * purpose. The lock lasts as long as its object, and so does a scratch folder, which is deleted
 * with its contents.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace pounce {

namespace fs = std::filesystem;

namespace {

std::optional<fs::path> defaultFolder() {
  // Relative XDG paths are invalid by the XDG rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "pounce";
  const char* home = std::getenv("HOME");
  // An empty HOME counts as unset; otherwise the result would be a relative path.
  if (home && *home) return fs::path(home) / ".local" / "share" / "pounce";
  return std::nullopt;
}

}  // namespace

DataFolder resolveDataFolder(const std::optional<fs::path>& overrideDir) {
  const std::optional<fs::path> chosen = overrideDir ? overrideDir : defaultFolder();
  if (!chosen) {
    return {{}, "data folder: neither XDG_DATA_HOME nor HOME is set; pass --data-dir DIR"};
  }
  std::error_code ec;
  const fs::path folder = fs::absolute(*chosen, ec).lexically_normal();
  const std::string where = "data folder: [" + folder.string() + "] ";
  if (ec)
    return {*chosen, where + "cannot be resolved (" + ec.message() + "); pass --data-dir DIR"};

  fs::create_directories(folder, ec);
  if (ec) {
    return {folder, where + "cannot be created (" + ec.message() + "); pass --data-dir DIR"};
  }
  if (!fs::is_directory(folder, ec)) {
    return {folder, where + "is not a folder; pass --data-dir DIR"};
  }
  // Creating files in a folder takes both write and search permission, so both are tested.
  if (::access(folder.c_str(), W_OK | X_OK) != 0) {
    return {folder, where + "is not writable (" + std::strerror(errno) + "); pass --data-dir DIR"};
  }
  return {folder, {}};
}

DataFolderLock::Taken DataFolderLock::take(const fs::path& folder) {
  const std::string where = "data folder: [" + folder.string() + "] ";
  // Close-on-exec keeps a program started by the game from inheriting the descriptor and holding
  // the lock after the game ends.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {nullptr, false, where + "cannot be opened (" + std::strerror(errno) + ")"};
  // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting for the other game
  // to quit.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Saved first, because close may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
      return {nullptr, true,
              where +
                  "is in use by another game running on it; close that one, or pass "
                  "another --data-dir"};
    }
    return {nullptr, false, where + "cannot be locked (" + std::strerror(error) + ")"};  // NFS
  }
  return {std::unique_ptr<DataFolderLock>(new DataFolderLock(fd)), false, {}};
}

DataFolderLock::~DataFolderLock() {
  ::close(fd_);
}

std::unique_ptr<ScratchDataFolder> ScratchDataFolder::create(std::string& error) {
  std::error_code ec;
  const fs::path temp = fs::temp_directory_path(ec);
  std::string pattern = ((ec ? fs::path("/tmp") : temp) / "pounce-run-XXXXXX").string();
  // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
  if (!::mkdtemp(pattern.data())) {
    error = "data folder: [" + pattern + "] cannot be created (" + std::strerror(errno) +
            "); pass --data-dir DIR";
    return nullptr;
  }
  return std::unique_ptr<ScratchDataFolder>(new ScratchDataFolder(pattern));
}

ScratchDataFolder::~ScratchDataFolder() {
  std::error_code ec;
  // The error_code overload reports failures without throwing a filesystem error from the
  // destructor.
  fs::remove_all(path_, ec);
}

}  // namespace pounce
