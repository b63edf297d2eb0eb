#include "engine/core/field_types.h"

#include "engine/math/euler.h"

namespace pounce {

std::string describeJson(const nlohmann::json& d) {
  std::string text = d.dump();
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  switch (d.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "bool " + text;
    case nlohmann::json::value_t::string: return "text " + text;
    case nlohmann::json::value_t::array: return "array " + text;
    case nlohmann::json::value_t::object: return "object " + text;
    default: return "number " + text;
  }
}

glm::quat rotationFromEulerDegrees(const glm::vec3& degrees) noexcept {
  return math::fromEulerDegrees(degrees);
}

}  // namespace pounce
