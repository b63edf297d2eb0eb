// Rich text: splits a label's text into runs of one style. Tags read:
//   <b>..</b>                      bold
//   <color=#rrggbb>..</color>      also #rrggbbaa, #rgb, and names (red, green, blue, white,
//                                  black, yellow, orange, cyan, magenta, purple, grey, ...)
//   <size=40>..</size>             font size in reference units (also <size=150%>)
// Tags nest; a closing tag ends the latest open tag of its kind. Anything else that looks like a
// tag (an unknown name, a bad value, a closing tag with nothing open) is kept as plain text.
#pragma once

#include <glm/vec4.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pounce {

struct TextStyle {
  bool bold = false;
  glm::vec4 color{1.0f};
  float size = 40.0f;
  bool operator==(const TextStyle&) const = default;
};

struct TextRun {
  std::string text;
  TextStyle style;
  bool operator==(const TextRun&) const = default;
};

/// The runs of `text` starting from `base`; neighbouring runs of the same style are merged.
[[nodiscard]] std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base);

/// A colour from "#rrggbb", "#rrggbbaa", "#rgb" or a name; nullopt when it is neither.
[[nodiscard]] std::optional<glm::vec4> parseColor(std::string_view text);

}  // namespace pounce
