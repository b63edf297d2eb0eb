/*
 * Finds the line of a value by walking the raw JSON text, without building a document. A scanner
 * holds one position that only moves forward; for each path segment it enters the current
 * container, steps over the members before the wanted one and stops at the start of its value. The
 * last position reached is turned into a line number by counting line breaks.
 */
#include "engine/anim/json_locate.h"

#include <algorithm>
#include <charconv>

namespace pounce::anim_detail {

namespace {

// Just enough of JSON to step over values; the text has already been parsed once, so any
// surprise simply ends the walk.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  [[nodiscard]] std::size_t pos() const noexcept { return i_; }
  [[nodiscard]] bool at(char c) const noexcept { return i_ < t_.size() && t_[i_] == c; }
  // Space is skipped on both sides, so after a success the scanner stands on the next token. A
  // failure still consumes the leading space.
  bool eat(char c) {
    skipSpace();
    if (!at(c)) {
      return false;
    }
    ++i_;
    skipSpace();
    return true;
  }
  void skipSpace() {
    while (i_ < t_.size() &&
           (t_[i_] == ' ' || t_[i_] == '\t' || t_[i_] == '\n' || t_[i_] == '\r')) {
      ++i_;
    }
  }
  // Expects to stand on the opening quote and ends just past the closing one. With a null `out`
  // the text is only stepped over.
  bool string(std::string* out) {
    if (!at('"')) {
      return false;
    }
    ++i_;
    while (i_ < t_.size() && t_[i_] != '"') {
      if (t_[i_] == '\\') {
        ++i_;
        if (i_ >= t_.size()) {
          return false;
        }
        if (out) {
          out->push_back(unescape(t_[i_]));
        }
      } else if (out) {
        out->push_back(t_[i_]);
      }
      ++i_;
    }
    if (i_ >= t_.size()) {
      return false;
    }
    ++i_;
    return true;
  }
  bool value() {
    skipSpace();
    if (at('"')) {
      return string(nullptr);
    }
    if (at('{') || at('[')) {
      return container();
    }
    // Numbers, true, false and null are not checked, only passed up to the next delimiter. An
    // empty run returns false, which stops the walk at a missing value.
    const std::size_t start = i_;
    while (i_ < t_.size() &&
           std::string_view(",]} \t\r\n").find(t_[i_]) == std::string_view::npos) {
      ++i_;
    }
    return i_ > start;
  }

 private:
  static char unescape(char c) {
    switch (c) {
      case 'n':
        return '\n';
      case 't':
        return '\t';
      default:
        return c;  // \uXXXX keys are not worth decoding for a line number
    }
  }
  // Calls back into value() for each member, so the stack depth follows the nesting of the text.
  bool container() {
    const char close = at('{') ? '}' : ']';
    const bool object = close == '}';
    ++i_;
    if (eat(close)) {
      return true;
    }
    while (true) {
      skipSpace();
      if (object && (!string(nullptr) || !eat(':'))) {
        return false;
      }
      if (!value()) {
        return false;
      }
      if (eat(close)) {
        return true;
      }
      if (!eat(',')) {
        return false;
      }
    }
  }

  std::string_view t_;
  std::size_t i_ = 0;
};

// Moves the scanner from the start of a container to the start of the member `segment`.
bool enter(Scanner& s, const std::string& segment) {
  if (s.at('{')) {
    s.eat('{');
    while (!s.at('}')) {
      std::string key;
      if (!s.string(&key) || !s.eat(':')) {
        return false;
      }
      if (key == segment) {
        return true;
      }
      if (!s.value()) {
        return false;
      }
      if (!s.eat(',')) {
        return false;
      }
    }
    return false;
  }
  if (s.at('[')) {
    std::size_t index = 0;
    // The whole segment must be a decimal index: "2" is taken, while "2x" and "-1" end the walk.
    const auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), index);
    if (ec != std::errc{} || end != segment.data() + segment.size()) {
      return false;
    }
    s.eat('[');
    for (std::size_t k = 0; k < index; ++k) {
      if (s.at(']') || !s.value() || !s.eat(',')) {
        return false;
      }
    }
    return !s.at(']');
  }
  return false;
}

}  // namespace

std::optional<int> lineOf(std::string_view text, const std::vector<std::string>& path) {
  Scanner s(text);
  s.skipSpace();
  std::size_t found = s.pos();
  for (const std::string& segment : path) {
    if (!enter(s, segment)) {
      break;
    }
    s.skipSpace();
    found = s.pos();
  }
  if (found > text.size()) {
    return std::nullopt;
  }
  return 1 + static_cast<int>(
                 std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(found), '\n'));
}

}  // namespace pounce::anim_detail
