// Replay files: what a play saw, frame by frame, so that a headless run repeats it exactly.
//
//   pounce-replay 1
//   seed 1                          the random generator's seed
//   clock 2027-01-04T07:00:00Z      the instant the clock started at
//   level 3                         the level played (optional)
//   scene /path/to/scene.json       a scene other than the bundled house (optional)
//   size 540 960                    the screen in pixels
//   0.016666666666666666 down 270 480 stick 0 1 key+ escape
//   do press /UI/Safe/Menu/Play     a scripted action that ran in the next frame
//   0.0167 up key- escape
//
// Each frame is one line: its time step in seconds, then what was written to the input before it
// ran, in order: `down X Y` (the pointer went down there, pixels from the lower-left), `at X Y`
// (it moved), `up`, `stick H V`,
// `key+ NAME`, `key- NAME` (spaces in NAME as %20, % as %25), `focus 0|1` (the window lost or
// regained the focus before the frame) and `size W H` (the screen changed). See docs/replays.md.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace pounce {

/// A replay larger than this is refused unread: an hour at 144 frames a second fits.
inline constexpr std::uintmax_t MaxReplayBytes = 64u << 20;

enum class ReplayOpKind { At, Down, Up, Stick, KeyDown, KeyUp, Focus, Size };

struct ReplayOp {
  ReplayOpKind kind = ReplayOpKind::Down;
  glm::vec2 value{0.0f};  ///< Down, At: the point; Stick: the axes; Size: w, h; Focus: x 0|1
  std::string key;        ///< KeyDown, KeyUp
};

struct ReplayFrame {
  double step = 0.0;                 ///< seconds, above 0 and at most 1
  std::vector<ReplayOp> ops;         ///< applied in order before the frame runs
  std::vector<std::string> actions;  ///< scripted actions (input-script text without the time)
  int line = 0;                      ///< of the frame's line, for messages
};

struct Replay {
  std::filesystem::path file;
  std::uint64_t seed = 1;
  std::string clock;
  std::optional<int> level;
  std::filesystem::path scene;
  glm::ivec2 size{540, 960};
  std::vector<ReplayFrame> frames;
};

struct ReplayRead {
  std::optional<Replay> replay;
  std::string error;  ///< "file:line: expected ..., found ..."
};

/// Reads a regular file of at most MaxReplayBytes.
[[nodiscard]] ReplayRead readReplay(const std::filesystem::path& file);
/// Parses text as if read from `file`.
[[nodiscard]] ReplayRead parseReplay(const std::string& text, const std::filesystem::path& file);

/// Writes a replay as the play goes, a line per frame.
class ReplayWriter {
 public:
  /// Opens `file` and writes the header; false with `error` when it cannot be written.
  bool open(const std::filesystem::path& file, const Replay& header, std::string& error);
  void action(const std::string& text);
  void frame(const ReplayFrame& frame);
  /// Flushes; false with `error` when a write failed (a full disk).
  bool finish(std::string& error);
  [[nodiscard]] bool isOpen() const noexcept { return out_.is_open(); }

 private:
  std::filesystem::path file_;
  std::ofstream out_;
};

/// Key names in a replay line: spaces as %20, % as %25.
[[nodiscard]] std::string escapeReplayKey(const std::string& key);

}  // namespace pounce
