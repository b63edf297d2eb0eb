/*
 * Turns JSON text into an nlohmann value plus a table from JSON pointer to the line and column
 * where each value was written. A single forward pass does both: one recursive function per
 * grammar rule moves a shared cursor, while a shared pointer string grows on entering a member or
 * element and shrinks on leaving it. The first syntax error unwinds the recursion through false
 * returns and becomes one problem, with no document given back. Repeated keys are gathered on the
 * side and reported after a complete parse, which still yields a document. Later lookups walk a
 * pointer up towards the root until they meet a recorded place.
 */
#include "engine/scene/json_document.h"

#include "engine/core/float_chars.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace pounce {

// Escapes while copying, so the '~' of an inserted "~1" is not escaped again: the segment "a~b/c"
// is appended as "/a~0b~1c". Without this a key holding '/' would look like two levels, both in
// the place table and to place(), which cuts pointers at '/'.
void appendPointer(std::string& pointer, std::string_view segment) {
  pointer += '/';
  for (char c : segment) {
    if (c == '~') {
      pointer += "~0";
    } else if (c == '/') {
      pointer += "~1";
    } else {
      pointer += c;
    }
  }
}

namespace {

constexpr const char* kValue = "a value (object, array, \"text\", number, true, false or null)";

bool isDigit(char c) noexcept {
  return c >= '0' && c <= '9';
}

// A key written twice in one object.
struct Duplicate {
  std::string pointer;
  TextPlace at;
  std::string key;
};

// Recursive descent over the JSON grammar. Places are recorded as values are met; the first
// syntax error stops the parse and is kept with its place, what was expected and what was found.
class Parser {
 public:
  Parser(std::string_view text, std::unordered_map<std::string, TextPlace>& places)
      : text_(text), places_(places) {}

  // The top value is recorded under the empty pointer, the entry every lookup in place() can fall
  // back to. An empty text fails inside value(), since some value is required.
  bool run(nlohmann::json& out) {
    // Moves pos_ directly instead of through advance(), so the mark takes up no column and the
    // first visible character stays at column 1.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;  // a byte order mark some editors write
    if (!value(out, 0, true)) return false;
    skipSpace();
    if (!atEnd()) return fail("the end of the file after the top value");
    return true;
  }

  // The next three are meaningful only after run() returned false; `duplicates` is filled as the
  // parse goes along.
  TextPlace failedAt;
  std::string expected;
  std::string found;
  std::vector<Duplicate> duplicates;

 private:
  [[nodiscard]] bool atEnd() const noexcept { return pos_ >= text_.size(); }
  // Needs a cursor that is not at the end; next() makes that check itself, so it can be called
  // anywhere.
  [[nodiscard]] char peek() const noexcept { return text_[pos_]; }
  [[nodiscard]] bool next(char c) const noexcept { return !atEnd() && peek() == c; }
  [[nodiscard]] TextPlace here() const noexcept { return {line_, column_}; }

  // The one way to move past text that counts towards places: stepping pos_ by hand would leave
  // line_ and column_ behind. Goes byte by byte, so a three-byte character takes three calls but
  // adds one column, at its lead byte.
  void advance() noexcept {
    const auto c = static_cast<unsigned char>(text_[pos_++]);
    if (c == '\n') {
      ++line_;
      column_ = 1;
    } else if ((c & 0xC0) != 0x80) {  // continuation bytes belong to the character before
      ++column_;
    }
  }

  void skipSpace() noexcept {
    while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
      advance();
  }

  // Must be called while the cursor still stands on the offending character, because both the
  // place and the "found" text come from there. Returns false so that callers can fail and return
  // in one statement.
  bool fail(std::string what) {
    failedAt = here();
    expected = std::move(what);
    found = describeNext();
    return false;
  }

  // The length of the valid UTF-8 character at the cursor, or 0.
  [[nodiscard]] int utf8Length() const noexcept {
    const auto c = static_cast<unsigned char>(peek());
    int len = 0;
    std::uint32_t cp = 0;
    std::uint32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      len = 2, cp = c & 0x1F, least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3, cp = c & 0x0F, least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4, cp = c & 0x07, least = 0x10000;
    } else {
      return 0;
    }
    for (int i = 1; i < len; ++i) {
      if (pos_ + i >= text_.size()) return 0;
      const auto b = static_cast<unsigned char>(text_[pos_ + i]);
      if ((b & 0xC0) != 0x80) return 0;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
  }

  [[nodiscard]] std::string describeNext() const {
    if (atEnd()) return "the end of the file";
    const auto c = static_cast<unsigned char>(peek());
    if (c == '\n' || c == '\r') return "the end of the line";
    if (c < 0x20 || c == 0x7F) return fmt::format("control character 0x{:02X}", c);
    if (c < 0x80) return fmt::format("'{}'", static_cast<char>(c));
    if (const int len = utf8Length()) return fmt::format("'{}'", text_.substr(pos_, len));
    return fmt::format("byte 0x{:02X} (not UTF-8 text)", c);
  }

  // `recordPlace` is false for object members: object() has already stored the key's place under
  // the same pointer, and recording here would replace it with the place of the value.
  bool value(nlohmann::json& out, int depth, bool recordPlace) {
    skipSpace();
    if (recordPlace) places_.insert_or_assign(pointer_, here());
    if (atEnd()) return fail(kValue);
    switch (peek()) {
      case '{':
        return object(out, depth);
      case '[':
        return array(out, depth);
      case '"': {
        std::string s;
        if (!string(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't':
        return literal("true", true, out);
      case 'f':
        return literal("false", false, out);
      case 'n':
        return literal("null", nullptr, out);
      default:
        break;
    }
    if (peek() == '-' || isDigit(peek())) return number(out);
    return fail(kValue);
  }

  template <class V>
  bool literal(std::string_view word, V v, nlohmann::json& out) {
    // Compares before moving, so a misspelt word is reported at its first letter. Text running on
    // after the word, as in "truex", is left for the caller, which finds no separator there.
    if (text_.substr(pos_, word.size()) != word) return fail(kValue);
    for (std::size_t i = 0; i < word.size(); ++i) advance();
    out = v;
    return true;
  }

  // The top value has depth 0, so 200 containers may sit inside each other and the 201st fails at
  // its opening bracket. Plain values are not counted.
  bool nested(int depth) {
    if (depth < JsonDocument::MaxDepth) return true;
    return fail(fmt::format("at most {} levels of nesting", JsonDocument::MaxDepth));
  }

  bool object(nlohmann::json& out, int depth) {
    if (!nested(depth)) return false;
    advance();
    out = nlohmann::json::object();
    skipSpace();
    if (next('}')) {
      advance();
      return true;
    }
    // `first` only changes the message: '}' is acceptable right after '{', but not after a comma,
    // so a trailing comma is an error.
    for (bool first = true;; first = false) {
      skipSpace();
      if (!next('"'))
        return fail(first ? "a key in double quotes or '}'" : "a key in double quotes");
      const TextPlace keyAt = here();
      std::string key;
      if (!string(key)) return false;
      // pointer_ is shared by the whole recursion; cutting it back to `mark` after the value
      // restores the parent's pointer. Failing paths skip that, since the parse ends there.
      const std::size_t mark = pointer_.size();
      appendPointer(pointer_, key);
      places_.insert_or_assign(pointer_, keyAt);
      skipSpace();
      if (!next(':')) return fail("':' after the key");
      advance();
      auto [member, fresh] = out.get_ref<nlohmann::json::object_t&>().try_emplace(key);
      // A repeated key does not stop the parse. try_emplace hands back the existing member, which
      // the later value then overwrites, as the later key's place has already done in the table.
      if (!fresh) {
        duplicates.push_back({pointer_, keyAt, key});
        member->second = nullptr;
      }
      if (!value(member->second, depth + 1, false)) return false;
      pointer_.resize(mark);
      skipSpace();
      if (next(',')) {
        advance();
        continue;
      }
      if (next('}')) {
        advance();
        return true;
      }
      return fail("',' or '}'");
    }
  }

  bool array(nlohmann::json& out, int depth) {
    if (!nested(depth)) return false;
    advance();
    out = nlohmann::json::array();
    skipSpace();
    if (next(']')) {
      advance();
      return true;
    }
    for (std::size_t i = 0;; ++i) {
      const std::size_t mark = pointer_.size();
      appendPointer(pointer_, std::to_string(i));
      auto& elements = out.get_ref<nlohmann::json::array_t&>();
      elements.emplace_back();
      // The reference to the last element stays valid during the recursion because this vector
      // grows again only after value() returns. A trailing comma leads back here, where value()
      // meets ']' and fails.
      if (!value(elements.back(), depth + 1, true)) return false;
      pointer_.resize(mark);
      skipSpace();
      if (next(',')) {
        advance();
        continue;
      }
      if (next(']')) {
        advance();
        return true;
      }
      return fail("',' or ']'");
    }
  }

  bool hex4(std::uint32_t& out) {
    out = 0;
    for (int i = 0; i < 4; ++i) {
      if (atEnd() || !std::isxdigit(static_cast<unsigned char>(peek())))
        return fail("4 hex digits after \\u");
      const char c = peek();
      // Setting bit 0x20 folds upper case to lower: 'F' (0x46) becomes 'f' (0x66), and 'f' - 'a' +
      // 10 is 15. "00E9" adds up to 233.
      out = out * 16 + static_cast<std::uint32_t>(isDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10);
      advance();
    }
    return true;
  }

  static void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  bool unicodeEscape(std::string& out) {
    std::uint32_t cp = 0;
    if (!hex4(cp)) return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("a \\u escape that is a whole character");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      if (text_.substr(pos_, 2) != "\\u")
        return fail("\\u and the second half of a surrogate pair");
      advance();
      advance();
      std::uint32_t low = 0;
      if (!hex4(low)) return false;
      if (low < 0xDC00 || low > 0xDFFF) return fail("the second half of a surrogate pair");
      // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, cp);
    return true;
  }

  bool escape(std::string& out) {
    advance();  // the backslash
    if (atEnd()) return fail("an escape after '\\'");
    const char c = peek();
    const char* simple = nullptr;
    switch (c) {
      case '"':
        simple = "\"";
        break;
      case '\\':
        simple = "\\";
        break;
      case '/':
        simple = "/";
        break;
      case 'b':
        simple = "\b";
        break;
      case 'f':
        simple = "\f";
        break;
      case 'n':
        simple = "\n";
        break;
      case 'r':
        simple = "\r";
        break;
      case 't':
        simple = "\t";
        break;
      case 'u':
        advance();
        // hex4() has already moved past the digits, so this path must not reach the advance() that
        // the one-letter escapes share below.
        return unicodeEscape(out);
      default:
        return fail("an escape: \\\" \\\\ \\/ \\b \\f \\n \\r \\t or \\uXXXX");
    }
    out += simple;
    advance();
    return true;
  }

  // Expects the cursor on the opening quote and appends to `out`, so callers pass an empty string.
  // Serves keys and values alike; raw bytes from 0x80 up are copied only as whole, valid
  // characters.
  bool string(std::string& out) {
    advance();  // the opening quote
    for (;;) {
      if (atEnd()) return fail("a closing '\"'");
      const auto c = static_cast<unsigned char>(peek());
      if (c == '"') {
        advance();
        return true;
      }
      if (c == '\\') {
        if (!escape(out)) return false;
      } else if (c < 0x20) {
        return fail(c == '\n' || c == '\r' ? "a closing '\"' before the end of the line"
                                           : "a control character written as an escape");
      } else if (c < 0x80) {
        out += static_cast<char>(c);
        advance();
      } else {
        const int len = utf8Length();
        if (len == 0) return fail("UTF-8 text");
        out.append(text_.substr(pos_, len));
        for (int i = 0; i < len; ++i) advance();
      }
    }
  }

  void digits() {
    while (!atEnd() && isDigit(peek())) advance();
  }

  bool number(nlohmann::json& out) {
    const std::size_t start = pos_;
    const TextPlace startAt = here();
    if (next('-')) advance();
    if (atEnd() || !isDigit(peek())) return fail("a digit");
    // Nothing may follow a leading zero but a fraction or exponent: in "012" the number ends after
    // '0', and the caller then fails on '1' where it wants a separator.
    if (next('0')) {
      advance();
    } else {
      digits();
    }
    bool integral = true;
    if (next('.')) {
      integral = false;
      advance();
      if (atEnd() || !isDigit(peek())) return fail("a digit after '.'");
      digits();
    }
    if (next('e') || next('E')) {
      integral = false;
      advance();
      if (next('+') || next('-')) advance();
      if (atEnd() || !isDigit(peek())) return fail("a digit in the exponent");
      digits();
    }
    const std::string_view text = text_.substr(start, pos_ - start);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (integral) {
      std::int64_t i = 0;
      // Integers keep full precision where they fit: signed 64-bit first, then unsigned, so
      // 9223372036854775808 is stored unsigned. Larger ones, and negatives below the signed range,
      // fall through to double.
      if (std::from_chars(first, last, i).ec == std::errc{}) {
        out = i;
        return true;
      }
      std::uint64_t u = 0;
      if (text.front() != '-' && std::from_chars(first, last, u).ec == std::errc{}) {
        out = u;
        return true;
      }
    }
    double d = 0.0;
    if (floatFromChars(first, last, d).ec == std::errc::result_out_of_range) {
      // Out of range covers both ends; strtod tells them apart, giving infinity for a huge number,
      // which the check below refuses.
      d = std::strtod(std::string(text).c_str(), nullptr);  // tiny values round to zero
    }
    if (!std::isfinite(d)) {
      // Set by hand rather than through fail(), because the cursor is already past the number and
      // the report should point at its start.
      failedAt = startAt;
      expected = "a number no larger than about 1.8e308";
      found = std::string(text);
      return false;
    }
    out = d;
    return true;
  }

  std::string_view text_;
  std::unordered_map<std::string, TextPlace>& places_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
  std::string pointer_;
};

}  // namespace

std::shared_ptr<const JsonDocument> JsonDocument::parse(std::string file, std::string_view text,
                                                        std::vector<SceneProblem>& problems) {
  // The constructor is private, so make_shared could not call it. The parser fills the document's
  // own place table through a reference.
  std::shared_ptr<JsonDocument> doc(new JsonDocument(std::move(file)));
  Parser parser(text, doc->places_);
  if (!parser.run(doc->root_)) {
    problems.push_back({doc->file_, parser.failedAt.line, parser.failedAt.column, "",
                        parser.expected, parser.found});
    return nullptr;
  }
  // Reached only when the syntax was right. The document is returned even so, and callers that
  // refuse duplicates must look at `problems`, not just at the pointer.
  for (const Duplicate& d : parser.duplicates) {
    problems.push_back({doc->file_, d.at.line, d.at.column, d.pointer, "each key once in an object",
                        "\"" + d.key + "\" a second time (this later value is used)"});
  }
  return doc;
}

std::shared_ptr<const JsonDocument> JsonDocument::read(const std::filesystem::path& path,
                                                       std::string file,
                                                       std::vector<SceneProblem>& problems) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  // Asked before opening, because on some platforms a folder opens as a stream and fails only when
  // read. A missing path passes this test and is reported below. Line and column 0 mean the
  // problem has no place.
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    problems.push_back(
        {std::move(file), 0, 0, "", "a JSON file",
         std::filesystem::is_directory(status) ? "a folder" : "something that is not a file"});
    return nullptr;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    problems.push_back(
        {std::move(file), 0, 0, "", "a readable JSON file",
         std::filesystem::exists(status) ? "a file that cannot be opened" : "no such file"});
    return nullptr;
  }
  std::ostringstream content;
  content << in.rdbuf();
  return parse(std::move(file), content.str(), problems);
}

TextPlace JsonDocument::place(std::string_view pointer) const {
  std::string p(pointer);
  for (;;) {
    // If "/nodes/3/speed" was not written, "/nodes/3" is tried, then "/nodes", then the empty
    // pointer of the top value. Each round shortens the string, so the loop ends.
    if (auto it = places_.find(p); it != places_.end()) return it->second;
    if (p.empty()) return {};
    const std::size_t slash = p.rfind('/');
    p.resize(slash == std::string::npos ? 0 : slash);
  }
}

SceneProblem JsonDocument::problem(std::string pointer, std::string expected,
                                   std::string found) const {
  // Looked up before `pointer` is moved into the result.
  const TextPlace at = place(pointer);
  return {file_, at.line, at.column, std::move(pointer), std::move(expected), std::move(found)};
}

}  // namespace pounce
