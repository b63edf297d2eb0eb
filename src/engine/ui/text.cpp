/*
 * Converts an anchor to fractions of the label's rectangle and registers the label's fields and
 * setter for reflection.
 */
#include "engine/ui/text.h"

namespace pounce {

glm::vec2 textAnchorFraction(TextAnchor a) noexcept {
  // Relies on the enumerators' order, three to a row from the top: MiddleRight is 5, so column 2
  // and row 1, giving {1, 0.5}. Reordering TextAnchor would break this.
  const auto i = static_cast<int>(a);
  const int column = i % 3;
  const int row = i / 3;  // 0 upper, 1 middle, 2 lower
  // Rows count downwards but the fraction grows upwards, hence the subtraction.
  return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

void Text::reflect(Reflector<Text>& r) {
  r.field("text", &Text::text)
      .field("fontSize", &Text::fontSize)
      .range(1, 1000)
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("richText", &Text::richText)
      .field("bold", &Text::bold)
      .field("wrap", &Text::wrap)
      .field("lineSpacing", &Text::lineSpacing)
      .range(0.1, 10)
      .field("outlineColor", &Text::outlineColor)
      .field("outlineWidth", &Text::outlineWidth)
      .range(0, 100)
      .field("shadowColor", &Text::shadowColor)
      .field("shadowOffset", &Text::shadowOffset)
      .field("raycastTarget", &Text::raycastTarget)
      .method("SetText", &Text::setText);
}

}  // namespace pounce
