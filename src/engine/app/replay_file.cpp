/*
 * Reads and writes the line-based replay text. readReplay loads a file under the size limit and
 * parseReplay walks its lines, handing words to Reader, which checks them and words the first
 * error; parsing stops there and returns no replay. ReplayWriter produces the same grammar as the
 * play goes: open, then for each frame its actions followed by the frame itself, then finish. A
 * change to the format has to be made on both sides.
 */
#include "engine/app/replay_file.h"

#include "engine/app/outside_file.h"
#include "engine/core/float_chars.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace pounce {
namespace {

// The writer emits this line and the parser compares the whole first line with it, so changing the
// text makes existing replays unreadable.
constexpr const char* kMagic = "pounce-replay 1";
// Pointer positions far outside any screen are a damaged file, not a play.
constexpr double kMaxCoordinate = 1e6;
// Largest width or height, in the header's size line and in a frame's size change alike.
constexpr int kMaxSize = 8192;

// Splits at any run of blanks, so no word can contain a space; that is why key names are escaped.
std::vector<std::string> wordsOf(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

// Decodes in one pass, so decoded text is not decoded again: `%2520` gives `%20`, not a space. Any
// other use of % is kept as it stands.
std::string unescapeKey(const std::string& word) {
  std::string key;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word.compare(i, 3, "%20") == 0) {
      key += ' ';
      i += 2;
    } else if (word.compare(i, 3, "%25") == 0) {
      key += '%';
      i += 2;
    } else {
      key += word[i];
    }
  }
  return key;
}

// Checks words and remembers the error with its position. parseReplay keeps `line` current. The
// path is held by reference, so it must outlive the reader.
struct Reader {
  const std::filesystem::path& file;
  int line = 0;
  std::string error;

  // Returns false in every case, so that a check can set the error and leave in one statement.
  bool fail(const std::string& expected, const std::string& found) {
    error = fmt::format("{}:{}: expected {}, found {}", file.string(), line, expected,
                        printable(found));
    return false;
  }
  // The whole word must be the number, so `0.5x` is refused. `out` changes only on success.
  bool number(const std::string& w, double lo, double hi, const char* what, double& out) {
    double v = 0;
    const auto [end, ec] = floatFromChars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v) || v < lo || v > hi) {
      return fail(what, inQuotes(w));
    }
    out = v;
    return true;
  }
  // Like number, but for integers: `540.5` stops at the point and is refused. The type of `out`
  // must match that of both limits.
  template <class I>
  bool whole(const std::string& w, I lo, I hi, const char* what, I& out) {
    I v = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size() || v < lo || v > hi) {
      return fail(what, inQuotes(w));
    }
    out = v;
    return true;
  }
  // Reads the two words after w[i] and leaves `i` on the second. In `0.5 down 270 480 up`, `i`
  // goes from 1 to 3, and the caller's ++i then reaches `up`.
  bool pair(const std::vector<std::string>& w, std::size_t& i, double lo, double hi,
            const char* what, glm::vec2& out) {
    double x = 0, y = 0;
    if (i + 2 >= w.size()) return fail(what, "the end of the line");
    if (!number(w[i + 1], lo, hi, what, x) || !number(w[i + 2], lo, hi, what, y)) return false;
    out = {static_cast<float>(x), static_cast<float>(y)};
    i += 2;
    return true;
  }

  // Takes one header line; `w` must not be empty. A known name with the wrong number of words
  // falls through to the general error, and a repeated line replaces the earlier value.
  bool header(const std::vector<std::string>& w, const std::string& text, Replay& r) {
    const std::string& name = w[0];
    if (name == "seed" && w.size() == 2) {
      return whole(w[1], std::uint64_t{0}, ~std::uint64_t{0}, "a seed from 0 to 2^64-1", r.seed);
    }
    // Kept as text; the time is not checked here.
    if (name == "clock" && w.size() == 2) {
      r.clock = w[1];
      return true;
    }
    if (name == "level" && w.size() == 2) {
      int level = 0;
      if (!whole(w[1], 1, 1000000, "a level from 1", level)) return false;
      r.level = level;
      return true;
    }
    if (name == "scene" && w.size() >= 2) {
      // Taken from the line rather than the words, so a path with spaces stays whole: `scene /a
      // b.json` gives `/a b.json`.
      r.scene = text.substr(text.find_first_not_of(' ', 5));
      return true;
    }
    if (name == "size" && w.size() == 3) {
      return whole(w[1], 1, kMaxSize, "a width in pixels", r.size.x) &&
             whole(w[2], 1, kMaxSize, "a height in pixels", r.size.y);
    }
    return fail("seed N, clock TIME, level N, scene FILE, size W H or a frame", inQuotes(text));
  }

  // Reads the operation at w[i] and leaves `i` on the last word it used, as the loop in
  // parseReplay expects. The operation joins the frame only once all its values have passed.
  bool op(const std::vector<std::string>& w, std::size_t& i, ReplayFrame& f) {
    const std::string& name = w[i];
    ReplayOp o;
    if (name == "at") {
      o.kind = ReplayOpKind::At;
      if (!pair(w, i, -kMaxCoordinate, kMaxCoordinate, "a point in pixels (x y)", o.value))
        return false;
    } else if (name == "down") {
      o.kind = ReplayOpKind::Down;
      if (!pair(w, i, -kMaxCoordinate, kMaxCoordinate, "a point in pixels (x y)", o.value))
        return false;
    } else if (name == "up") {
      o.kind = ReplayOpKind::Up;
    } else if (name == "stick") {
      o.kind = ReplayOpKind::Stick;
      if (!pair(w, i, -1.0, 1.0, "two axes (h v, -1 to 1)", o.value)) return false;
    } else if (name == "key+" || name == "key-") {
      o.kind = name == "key+" ? ReplayOpKind::KeyDown : ReplayOpKind::KeyUp;
      if (i + 1 >= w.size()) return fail("a key name", "the end of the line");
      o.key = unescapeKey(w[++i]);
    } else if (name == "focus") {
      o.kind = ReplayOpKind::Focus;
      int on = 0;
      if (i + 1 >= w.size() || !whole(w[++i], 0, 1, "focus 0 or 1", on)) {
        // An empty error means the word was missing; otherwise whole() has already described the
        // bad value, and that report is kept.
        return error.empty() ? fail("focus 0 or 1", "the end of the line") : false;
      }
      o.value.x = static_cast<float>(on);
    } else if (name == "size") {
      o.kind = ReplayOpKind::Size;
      int width = 0, height = 0;
      if (i + 2 >= w.size()) return fail("a size in pixels (w h)", "the end of the line");
      if (!whole(w[i + 1], 1, kMaxSize, "a width in pixels", width) ||
          !whole(w[i + 2], 1, kMaxSize, "a height in pixels", height))
        return false;
      // Sizes up to 8192 fit a float exactly, so converting back to integers loses nothing.
      o.value = {static_cast<float>(width), static_cast<float>(height)};
      i += 2;
    } else {
      return fail("one of at, down, up, stick, key+, key-, focus, size", inQuotes(name));
    }
    f.ops.push_back(std::move(o));
    return true;
  }
};

}  // namespace

// The reverse of unescapeKey. % is escaped as well, so a key named `%20` is written `%2520` and
// comes back unchanged.
std::string escapeReplayKey(const std::string& key) {
  std::string word;
  for (const char c : key) {
    if (c == '%') {
      word += "%25";
    } else if (c == ' ') {
      word += "%20";
    } else {
      word += c;
    }
  }
  return word;
}

// The magic line comes first, then header lines, then frames; comments and empty lines may stand
// anywhere after the first line. Action lines wait in `pending` until the next frame takes them.
ReplayRead parseReplay(const std::string& text, const std::filesystem::path& file) {
  Reader reader{file, 0, {}};
  Replay replay;
  replay.file = file;
  std::istringstream in(text);
  std::string line;
  std::vector<std::string> pending;  // actions that run in the next frame
  bool sawMagic = false;
  while (std::getline(in, line)) {
    ++reader.line;
    // getline leaves the carriage return of a CRLF file, which would make the first-line
    // comparison fail.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!sawMagic) {
      if (line != kMagic) {
        reader.fail(fmt::format("\"{}\" as the first line", kMagic), inQuotes(line));
        return {std::nullopt, reader.error};
      }
      sawMagic = true;
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    if (line.starts_with("do ")) {
      pending.push_back(line.substr(3));
      continue;
    }
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty()) continue;  // blanks only
    // A time step starts with a digit or a point, and no header name does. A negative step such as
    // `-1` is therefore treated as a header line and refused there.
    const bool isFrame = (words[0][0] >= '0' && words[0][0] <= '9') || words[0][0] == '.';
    if (!isFrame) {
      // The header ends at the first frame, so seed or level cannot change halfway through a play.
      if (!replay.frames.empty()) {
        reader.fail("a frame (its time step first) or an action (do ...)", inQuotes(line));
        return {std::nullopt, reader.error};
      }
      if (!reader.header(words, line, replay)) return {std::nullopt, reader.error};
      continue;
    }
    ReplayFrame frame;
    frame.line = reader.line;
    if (!reader.number(words[0], 0.0, 1.0, "a time step in seconds (above 0, at most 1)",
                       frame.step)) {
      return {std::nullopt, reader.error};
    }
    // The range check above includes 0, so a zero step needs its own refusal.
    if (frame.step <= 0.0) {
      reader.fail("a time step in seconds (above 0, at most 1)", words[0]);
      return {std::nullopt, reader.error};
    }
    for (std::size_t i = 1; i < words.size(); ++i) {
      if (!reader.op(words, i, frame)) return {std::nullopt, reader.error};
    }
    frame.actions = std::move(pending);
    // A moved-from vector has no guaranteed content; clearing it keeps these actions out of the
    // next frame.
    pending.clear();
    replay.frames.push_back(std::move(frame));
  }
  if (!sawMagic) {
    reader.line = 1;
    reader.fail(fmt::format("\"{}\" as the first line", kMagic), "an empty file");
    return {std::nullopt, reader.error};
  }
  // The clock is the one header line that must be present. Without the others, seed 1, size 540 by
  // 960, no level and no scene apply.
  if (replay.clock.empty()) {
    return {std::nullopt, file.string() + ": expected a clock line (clock TIME), found none"};
  }
  return {std::move(replay), {}};
}

ReplayRead readReplay(const std::filesystem::path& file) {
  std::string text;
  const std::string error = readOutsideFile(file, MaxReplayBytes, "a replay", text);
  if (!error.empty()) return {std::nullopt, error};
  return parseReplay(text, file);
}

// Empties an existing file. Later write errors stay set in the stream and are reported by finish,
// so action and frame return nothing.
bool ReplayWriter::open(const std::filesystem::path& file, const Replay& header,
                        std::string& error) {
  file_ = file;
  out_.open(file, std::ios::binary | std::ios::trunc);
  if (!out_) {
    error = "pounce: --record " + file.string() + ": cannot be written";
    return false;
  }
  out_ << kMagic << "\n# Attach this file to a bug report; `pounce play --headless --replay FILE`"
       << " plays it again.\n";
  out_ << "seed " << header.seed << "\nclock " << header.clock << "\n";
  if (header.level) out_ << "level " << *header.level << "\n";
  if (!header.scene.empty()) out_ << "scene " << header.scene.string() << "\n";
  out_ << "size " << header.size.x << " " << header.size.y << "\n";
  return true;
}

// Call it before frame() for the same frame, since the parser gives an action to the frame line
// that follows.
void ReplayWriter::action(const std::string& text) {
  out_ << "do " << text << "\n";
}

void ReplayWriter::frame(const ReplayFrame& frame) {
  // The shortest text that reads back as the same double, so the step survives exactly: 1/60 is
  // written as 0.016666666666666666.
  std::string line = fmt::format("{}", frame.step);
  for (const ReplayOp& o : frame.ops) {
    switch (o.kind) {
      case ReplayOpKind::At:
        line += fmt::format(" at {} {}", o.value.x, o.value.y);
        break;
      case ReplayOpKind::Down:
        line += fmt::format(" down {} {}", o.value.x, o.value.y);
        break;
      case ReplayOpKind::Up:
        line += " up";
        break;
      case ReplayOpKind::Stick:
        line += fmt::format(" stick {} {}", o.value.x, o.value.y);
        break;
      case ReplayOpKind::KeyDown:
        line += " key+ " + escapeReplayKey(o.key);
        break;
      case ReplayOpKind::KeyUp:
        line += " key- " + escapeReplayKey(o.key);
        break;
      case ReplayOpKind::Focus:
        line += o.value.x != 0.0f ? " focus 1" : " focus 0";
        break;
      case ReplayOpKind::Size:
        // Written as integers because the parser refuses a decimal point in a size.
        line += fmt::format(" size {} {}", int(o.value.x), int(o.value.y));
        break;
    }
  }
  out_ << line << "\n";
}

bool ReplayWriter::finish(std::string& error) {
  // Pushes buffered bytes out first, so that a full disk shows in the stream state tested next.
  out_.flush();
  if (!out_) {
    error = "pounce: the replay " + file_.string() + " could not be written";
    return false;
  }
  out_.close();
  return true;
}

}  // namespace pounce
