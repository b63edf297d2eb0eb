// Text: a label drawn inside its RectTransform, in one font (DejaVu Sans, found by fontconfig).
// With richText on, the few tags the game writes are read: <b>..</b>, <color=#rrggbb>..</color>
// (also #rrggbbaa and names such as red), <size=40>..</size> (see rich_text.h). Long lines wrap
// at spaces to the rectangle's width unless wrap is off. Headless runs keep the text only.
#pragma once

#include "engine/core/enum_names.h"

#include "engine/core/component.h"
#include "engine/core/field_types.h"
#include "engine/core/reflect.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace pounce {

/// Where the text block sits in the rectangle.
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

inline constexpr NameTable<TextAnchor, 9> kTextAnchorNames{{
    {"UpperLeft", TextAnchor::UpperLeft},
    {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight},
    {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter},
    {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},
    {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight},
}};

/// "UpperLeft" ... "LowerRight".
[[nodiscard]] inline std::string_view textAnchorName(TextAnchor a) noexcept {
  return nameOf(kTextAnchorNames, a);
}
/// 0, 0.5 or 1 across (left, centre, right) and up (lower, middle, upper).
[[nodiscard]] glm::vec2 textAnchorFraction(TextAnchor a) noexcept;

template <>
struct FieldTraits<TextAnchor> : detail::NamedEnumFieldTraits<TextAnchor, kTextAnchorNames> {};

class Text final : public Component {
  POUNCE_COMPONENT(Text)

 public:
  static void reflect(Reflector<Text>& r);

  std::string text;
  float fontSize = 40.0f;  ///< reference units (pixels at the reference size)
  glm::vec4 color{1.0f};   ///< rgba 0..1; rich-text colours replace rgb
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool richText = true;
  bool bold = false;
  bool wrap = true;                                ///< break lines at spaces to fit the width
  float lineSpacing = 1.0f;                        ///< times the font's line height
  glm::vec4 outlineColor{0.0f, 0.0f, 0.0f, 0.0f};  ///< alpha 0: no outline
  float outlineWidth = 0.0f;                       ///< reference units
  glm::vec4 shadowColor{0.0f, 0.0f, 0.0f, 0.0f};   ///< alpha 0: no shadow
  glm::vec2 shadowOffset{3.0f, -3.0f};             ///< reference units
  bool raycastTarget = false;                      ///< labels let the pointer through by default

  /// Sets the label's text (what the game's counters and hints write).
  void setText(std::string t) { text = std::move(t); }
};

}  // namespace pounce
