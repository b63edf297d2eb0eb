// FuzzFolder: a scratch folder of one fuzz process, for the files a reader is given; removed when
// the process ends.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace pounce::fuzz {

class FuzzFolder {
 public:
  explicit FuzzFolder(std::string_view target)
      : dir_(std::filesystem::temp_directory_path() /
             ("pounce-" + std::string(target) + "-fuzz-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(dir_);
  }
  ~FuzzFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  FuzzFolder(const FuzzFolder&) = delete;
  FuzzFolder& operator=(const FuzzFolder&) = delete;

  [[nodiscard]] const std::filesystem::path& dir() const noexcept { return dir_; }

  /// Writes the bytes as the file at `relative`, replacing it; its folder is made if needed.
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const {
    const std::filesystem::path file = dir_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path dir_;
};

/// The fuzzer's input as text.
inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pounce::fuzz
