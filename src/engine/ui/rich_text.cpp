/*
 * Turns marked-up text into styled runs in one left-to-right pass. The scanner in parseRichText
 * offers whatever lies between a '<' and the next '>' to applyTag, which either changes the
 * current style and reports true or leaves everything untouched. Text is only emitted once a tag
 * is accepted or the input ends, so rejected tags stay inside the plain stretch around them. A
 * stack of open tags remembers the style each one replaced, and closing tags restore from it.
 */
#include "engine/ui/rich_text.h"

#include "engine/core/float_chars.h"

#include <glm/vec3.hpp>

#include <array>
#include <charconv>
#include <utility>

namespace pounce {

namespace {

// Packed as 0xRRGGBBAA, the layout fromRgba unpacks. Names match exactly, so "Red" is not found.
constexpr std::array<std::pair<std::string_view, unsigned>, 16> kNamedColours = {{
    {"black", 0x000000ff},
    {"white", 0xffffffff},
    {"red", 0xff0000ff},
    {"green", 0x008000ff},
    {"lime", 0x00ff00ff},
    {"blue", 0x0000ffff},
    {"yellow", 0xffff00ff},
    {"orange", 0xffa500ff},
    {"cyan", 0x00ffffff},
    {"magenta", 0xff00ffff},
    {"purple", 0x800080ff},
    {"grey", 0x808080ff},
    {"gray", 0x808080ff},
    {"brown", 0xa52a2aff},
    {"navy", 0x000080ff},
    {"teal", 0x008080ff},
}};

glm::vec4 fromRgba(unsigned v) {
  return {static_cast<float>((v >> 24) & 0xff) / 255.0f,
          static_cast<float>((v >> 16) & 0xff) / 255.0f,
          static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

// Does not limit the length: an empty string gives 0 and more than eight digits wrap around, so
// parseColor checks the digit count before using the value.
std::optional<unsigned> hexValue(std::string_view s) {
  unsigned v = 0;
  for (char c : s) {
    int d = 0;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    v = v * 16 + static_cast<unsigned>(d);
  }
  return v;
}

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// A percentage scales the size in force at the tag: at 40, "150%" gives 60, and "50%" nested in
// that gives 30. Trailing characters, zero, negatives and NaN are refused; the negated comparison
// is what catches NaN.
std::optional<float> parseSize(std::string_view v, float current) {
  const bool percent = !v.empty() && v.back() == '%';
  if (percent) {
    v.remove_suffix(1);
  }
  float n = 0.0f;
  auto [end, ec] = floatFromChars(v.data(), v.data() + v.size(), n);
  if (ec != std::errc() || end != v.data() + v.size() || !(n > 0.0f)) {
    return std::nullopt;
  }
  return percent ? current * n / 100.0f : n;
}

enum class Kind { Bold, Colour, Size };

// `before` is the whole style just before the tag took effect, though closing reads back only the
// part that `kind` names.
struct Open {
  Kind kind;
  TextStyle before;
};

}  // namespace

std::optional<glm::vec4> parseColor(std::string_view text) {
  text = unquote(text);
  if (!text.empty() && text.front() == '#') {
    const std::string_view hex = text.substr(1);
    const auto v = hexValue(hex);
    if (!v) {
      return std::nullopt;
    }
    if (hex.size() == 6) {
      return fromRgba((*v << 8) | 0xff);
    }
    if (hex.size() == 8) {
      return fromRgba(*v);
    }
    if (hex.size() == 3) {
      const unsigned r = (*v >> 8) & 0xf, g = (*v >> 4) & 0xf, b = *v & 0xf;
      // Times 17 doubles a hex digit (0x8 becomes 0x88), so #f80 reads as #ff8800, opaque.
      return fromRgba((r * 17) << 24 | (g * 17) << 16 | (b * 17) << 8 | 0xff);
    }
    return std::nullopt;
  }
  for (const auto& [name, value] : kNamedColours) {
    if (name == text) {
      return fromRgba(value);
    }
  }
  return std::nullopt;
}

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
  std::vector<TextRun> runs;
  std::vector<Open> open;
  TextStyle style = base;
  auto emit = [&](std::string_view piece) {
    if (piece.empty()) {
      return;
    }
    // Joins on equal style, so a tag pair around nothing, as in "a<b></b>c", still yields the
    // single run "ac".
    if (!runs.empty() && runs.back().style == style) {
      runs.back().text += piece;
    } else {
      runs.push_back({std::string(piece), style});
    }
  };
  // A tag changes the style and returns true; anything else is left as text.
  auto applyTag = [&](std::string_view tag) -> bool {
    if (!tag.empty() && tag.front() == '/') {
      const std::string_view name = tag.substr(1);
      if (name != "b" && name != "color" && name != "size") {
        return false;
      }
      const Kind kind = name == "b" ? Kind::Bold : name == "color" ? Kind::Colour : Kind::Size;
      for (auto it = open.rbegin(); it != open.rend(); ++it) {
        if (it->kind != kind) {
          continue;
        }
        // Restore only this tag's part of the style; tags opened later keep theirs.
        if (kind == Kind::Bold) {
          style.bold = it->before.bold;
        }
        if (kind == Kind::Colour) {
          style.color = it->before.color;
        }
        if (kind == Kind::Size) {
          style.size = it->before.size;
        }
        // A reverse iterator's base() is one element past it, hence the step: this erases exactly
        // the entry matched, leaving tags opened after it on the stack.
        open.erase(std::next(it).base());
        return true;
      }
      return false;
    }
    if (tag == "b") {
      open.push_back({Kind::Bold, style});
      style.bold = true;
      return true;
    }
    const std::size_t eq = tag.find('=');
    if (eq == std::string_view::npos) {
      return false;
    }
    const std::string_view name = tag.substr(0, eq);
    const std::string_view value = tag.substr(eq + 1);
    if (name == "color") {
      const auto c = parseColor(value);
      if (!c) {
        return false;
      }
      open.push_back({Kind::Colour, style});
      // Alpha multiplies the base's, not the current style's, so a faded label fades its coloured
      // parts too and nested colours do not compound it.
      style.color = glm::vec4(glm::vec3(*c), c->a * base.color.a);
      return true;
    }
    if (name == "size") {
      const auto s = parseSize(unquote(value), style.size);
      if (!s) {
        return false;
      }
      open.push_back({Kind::Size, style});
      style.size = *s;
      return true;
    }
    return false;
  };

  std::size_t i = 0;
  std::size_t plainFrom = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
      break;
    }
    const std::string_view tag = text.substr(i + 1, close - i - 1);
    const std::string_view before = text.substr(plainFrom, i - plainFrom);
    const TextStyle styleBefore = style;
    if (applyTag(tag)) {
      const TextStyle after = style;
      // applyTag has already switched the style, but the text before the tag belongs to the old
      // one, so that is put back while it is emitted.
      style = styleBefore;
      emit(before);
      style = after;
      plainFrom = close + 1;
      i = close + 1;
    } else {
      // Steps past the '<' alone, since a real tag may start before the same '>': in "<<b>" the
      // first try reads "<b" and fails, the next reads "b".
      ++i;
    }
  }
  emit(text.substr(plainFrom));
  return runs;
}

}  // namespace pounce
