#include "engine/app/input_script.h"

#include "engine/app/outside_file.h"

#include "engine/core/float_chars.h"
#include "engine/core/log.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <sstream>

namespace pounce {
namespace {

// Splits a line into words; a double-quoted word may hold blanks and '#'.
bool splitWords(const std::string& line, std::vector<std::string>& words, bool& quotedLast,
                std::string& error) {
  std::size_t i = 0;
  quotedLast = false;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    // A '#' opens a comment only where a word would start: door#2 stays one word, while a '#'
    // after a blank drops the rest of the line.
    if (i >= line.size() || line[i] == '#') break;
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string::npos) {
        error = "a closing quote";
        return false;
      }
      // The quotes are dropped and there is no escape for them, so a quoted word cannot itself
      // hold a quote. An empty pair gives an empty word.
      words.push_back(line.substr(i + 1, end - i - 1));
      // Describes the last word read, as each later word overwrites it. That is enough because
      // only the final argument of a call depends on having been quoted.
      quotedLast = true;
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    words.push_back(line.substr(i, end - i));
    quotedLast = false;
    i = end;
  }
  return true;
}

// Only finite numbers: a NaN time would never come due and hold back every later action.
std::optional<double> number(const std::string& w) {
  double v = 0;
  auto [end, ec] = floatFromChars(w.data(), w.data() + w.size(), v);
  if (ec != std::errc() || end != w.data() + w.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Unquoted true, false and numbers become typed values; the rest stays text. Quotes force text: 5
// gives a number, "5" gives a string.
Value argumentOf(const std::string& word, bool quoted) {
  if (!quoted) {
    if (word == "true") return true;
    if (word == "false") return false;
    if (auto n = number(word)) return *n;
  }
  return word;
}

struct LineParser {
  const std::filesystem::path& file;
  int line;
  std::string error;

  bool fail(const std::string& expected, const std::string& found) {
    error = fmt::format("{}:{}: expected {}, found {}", file.string(), line, expected,
                        printable(found));
    return false;
  }
};

// Shared by stick and the screen-point verbs. The caller has made sure of at least two words, so
// the count minus 2 below cannot wrap around.
bool parsePoint(LineParser& p, const std::vector<std::string>& w, ScriptAction& a, bool fractions) {
  const char* what =
      fractions ? "two fractions of the screen (x y, 0 to 1)" : "two axes (h v, -1 to 1)";
  if (w.size() != 4) return p.fail(what, fmt::format("{} values", w.size() - 2));
  auto x = number(w[2]);
  auto y = number(w[3]);
  if (!x || !y) return p.fail(what, fmt::format("\"{} {}\"", w[2], w[3]));
  const double lo = fractions ? 0.0 : -1.0;
  // 0.5 -0.25 passes for a stick, but as a screen point the -0.25 lies below 0 and is refused.
  if (*x < lo || *x > 1.0 || *y < lo || *y > 1.0) return p.fail(what, fmt::format("{} {}", *x, *y));
  a.x = static_cast<float>(*x);
  a.y = static_cast<float>(*y);
  return true;
}

// Needs at least one word, since w[0] is read at once; the caller skips lines without words.
bool parseLine(LineParser& p, const std::vector<std::string>& w, bool quotedLast, ScriptAction& a) {
  auto t = number(w[0]);
  if (!t || *t < 0) return p.fail("a time in seconds (0 or more)", inQuotes(w[0]));
  a.time = *t;
  if (w.size() < 2) return p.fail("an action after the time", "nothing");
  const std::string& verb = w[1];
  // n counts the time and the verb too, so a bare up or quit has 2 words.
  auto noMore = [&](std::size_t n, const char* what) {
    return w.size() == n || p.fail(what, fmt::format("{} extra words", w.size() - n));
  };
  if (verb == "press" || verb == "tapnode") {
    a.verb = verb == "press" ? ScriptVerb::Press : ScriptVerb::TapNode;
    if (w.size() != 3) return p.fail("one node path", fmt::format("{} words", w.size() - 2));
    a.path = w[2];
    return true;
  }
  if (verb == "stick") {
    a.verb = ScriptVerb::Stick;
    return parsePoint(p, w, a, false);
  }
  if (verb == "tap" || verb == "down" || verb == "move") {
    a.verb = verb == "tap" ? ScriptVerb::Tap : verb == "down" ? ScriptVerb::Down : ScriptVerb::Move;
    return parsePoint(p, w, a, true);
  }
  if (verb == "up") {
    a.verb = ScriptVerb::Up;
    return noMore(2, "nothing after up");
  }
  if (verb == "quit") {
    a.verb = ScriptVerb::Quit;
    return noMore(2, "nothing after quit");
  }
  if (verb == "call") {
    a.verb = ScriptVerb::Call;
    if (w.size() < 3) return p.fail("/node/path Method or Type.Method", "nothing");
    // Index of the word after the method, where an argument may stand: 3 for Type.Method, 4 when
    // path and method are separate words.
    std::size_t next = 3;
    if (w[2].starts_with('/')) {
      if (w.size() < 4) return p.fail("a method name after the node path", "nothing");
      a.path = w[2];
      a.method = w[3];
      next = 4;
    } else {
      // The first dot splits the word and both sides must hold text: Door.Open gives Door and
      // Open, while .Open and Door. are refused.
      const std::size_t dot = w[2].find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == w[2].size()) {
        return p.fail("/node/path Method or Type.Method", inQuotes(w[2]));
      }
      a.typeName = w[2].substr(0, dot);
      a.method = w[2].substr(dot + 1);
    }
    if (w.size() > next + 1)
      return p.fail("at most one argument (a number, true/false, or text)",
                    fmt::format("{} arguments", w.size() - next));
    if (w.size() == next + 1) a.argument = argumentOf(w[next], quotedLast);
    return true;
  }
  return p.fail("one of press, stick, tap, down, move, up, tapnode, call, quit", inQuotes(verb));
}

// The action's words after the time, quoted where they need it, to be read again.
std::string actionText(const std::vector<std::string>& words, bool quotedLast) {
  std::string text;
  for (std::size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool quote = w.empty() || (quotedLast && i + 1 == words.size()) ||
                       w.find_first_of(" \t#") != std::string::npos;
    if (!text.empty()) text += ' ';
    text += quote ? '"' + w + '"' : w;
  }
  return text;
}

}  // namespace

ScriptParse parseInputScriptText(const std::string& text, const std::filesystem::path& file) {
  ScriptParse result;
  InputScript script;
  script.file = file;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  double last = 0.0;
  while (std::getline(in, line)) {
    ++number;
    std::vector<std::string> words;
    bool quoted = false;
    LineParser p{file, number, {}};
    std::string splitError;
    if (!splitWords(line, words, quoted, splitError)) {
      p.fail(splitError, "the end of the line");
      result.error = p.error;
      return result;
    }
    if (words.empty()) continue;
    ScriptAction a;
    a.line = number;
    a.text = actionText(words, quoted);
    if (!parseLine(p, words, quoted, a)) {
      result.error = p.error;
      return result;
    }
    if (a.time < last) {
      p.fail(fmt::format("a time of {} or later (times never go back)", last), words[0]);
      result.error = p.error;
      return result;
    }
    last = a.time;
    script.actions.push_back(std::move(a));
  }
  result.script = std::move(script);
  return result;
}

ScriptParse parseInputScript(const std::filesystem::path& file) {
  std::string text;
  const std::string error = readOutsideFile(file, MaxInputScriptBytes, "an input script", text);
  if (!error.empty()) return {std::nullopt, error};
  return parseInputScriptText(text, file);
}

}  // namespace pounce
