/*
 * Words a data value for error messages as its kind followed by its JSON text, shortened when
 * long, and turns Euler angles into a rotation through the math module.
 */
#include "engine/core/field_types.h"

#include "engine/math/euler.h"

namespace pounce {

std::string describeJson(const nlohmann::json& d) {
  std::string text = d.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (text.size() > 60) {
    // Cut at a character boundary, so the message stays valid UTF-8 for the event stream.
    std::size_t cut = 57;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    // Starting at byte 57 leaves room for the three dots, so the result stays within 60 bytes; a
    // text of exactly 60 is not cut.
    text = text.substr(0, cut) + "...";
  }
  switch (d.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "bool " + text;
    case nlohmann::json::value_t::string:
      return "text " + text;
    case nlohmann::json::value_t::array:
      return "array " + text;
    case nlohmann::json::value_t::object:
      return "object " + text;
    default:
      return "number " + text;
  }
}

glm::quat rotationFromEulerDegrees(const glm::vec3& degrees) noexcept {
  return math::fromEulerDegrees(degrees);
}

}  // namespace pounce
