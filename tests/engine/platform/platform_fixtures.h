// Shared helpers of the platform tests: a temporary folder, a log recorder, a TZ override.
#pragma once

#include "engine/core/log.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pounce::test {

/// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pounce-platform-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed for " + pattern);
    path_ = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }
  [[nodiscard]] std::filesystem::path operator/(const std::string& name) const {
    return path_ / name;
  }

 private:
  std::filesystem::path path_;
};

/// Records every log line while alive, and keeps them off the console.
class LogRecorder {
 public:
  struct Line {
    log::Level level;
    std::string text;
  };
  LogRecorder() {
    log::setConsole(false);
    log::setListener([this](log::Level level, std::string_view text) {
      lines.push_back({level, std::string(text)});
    });
  }
  ~LogRecorder() {
    log::setListener({});
    log::setConsole(true);
  }
  LogRecorder(const LogRecorder&) = delete;
  LogRecorder& operator=(const LogRecorder&) = delete;

  std::vector<Line> lines;
};

/// Sets (or, given nullopt, removes) an environment variable for the scope of a test.
class EnvOverride {
 public:
  EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) previous_ = old;
    apply(value);
  }
  ~EnvOverride() { apply(previous_); }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  void apply(const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name_.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name_.c_str());
    }
  }
  std::string name_;
  std::optional<std::string> previous_;
};

/// Sets TZ for the scope of a test ("XXX-1" is one hour ahead of UTC) and restores the zone after.
class ZoneOverride {
 public:
  explicit ZoneOverride(const char* zone) {
    env_.emplace("TZ", zone);
    ::tzset();
  }
  ~ZoneOverride() {
    env_.reset();
    ::tzset();
  }
  ZoneOverride(const ZoneOverride&) = delete;
  ZoneOverride& operator=(const ZoneOverride&) = delete;

 private:
  std::optional<EnvOverride> env_;
};

}  // namespace pounce::test
