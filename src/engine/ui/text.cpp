#include "engine/ui/text.h"

#include <array>

namespace pounce {

namespace {
constexpr std::array<std::string_view, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
}

std::string_view textAnchorName(TextAnchor a) noexcept {
  return kAnchorNames[static_cast<std::size_t>(a)];
}

glm::vec2 textAnchorFraction(TextAnchor a) noexcept {
  const auto i = static_cast<int>(a);
  const int column = i % 3;
  const int row = i / 3;  // 0 upper, 1 middle, 2 lower
  return {0.5f * static_cast<float>(column), 1.0f - 0.5f * static_cast<float>(row)};
}

std::string FieldTraits<TextAnchor>::expected() {
  std::string out = "one of";
  for (std::string_view n : kAnchorNames) {
    out += " " + std::string(n);
  }
  return out;
}

void FieldTraits<TextAnchor>::assign(TextAnchor& out, const nlohmann::json& d, FieldContext& ctx) {
  if (d.is_string()) {
    const std::string s = d.get<std::string>();
    for (std::size_t i = 0; i < kAnchorNames.size(); ++i) {
      if (kAnchorNames[i] == s) {
        out = static_cast<TextAnchor>(i);
        return;
      }
    }
  }
  ctx.error(expected(), describeJson(d));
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
