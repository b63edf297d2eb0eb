/*
 * Keeps a material's colours in a map by name and reads materials from JSON files. The constructor
 * enters a white main colour, so color() has an entry to find, and a file's keys then replace
 * defaults one by one. Loading is strict: the first bad value or unknown key ends it with a null
 * result and a message in `error`.
 */
#include "engine/render/material.h"

#include "engine/core/number_fit.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace pounce {

Material::Material() {
  colors_[MainColor] = glm::vec4(1.0f);
}

glm::vec4 Material::getColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? glm::vec4(0.0f, 0.0f, 0.0f, 1.0f) : it->second;
}

void Material::setColor(std::string_view name, const glm::vec4& c) {
  // The map's std::less<> lets find() take the string_view as it is; a std::string is built only
  // for a new name.
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), c);
  } else {
    it->second = c;
  }
}

bool Material::hasColor(std::string_view name) const {
  return colors_.find(name) != colors_.end();
}

namespace {

// Three numbers mean an opaque colour: [1, 0.5, 0] gives (1, 0.5, 0, 1). Values must fit a float
// but are not held to 0..1. On false, `out` may be partly written.
bool readColour(const nlohmann::json& v, glm::vec4& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (std::size_t i = 0; i < v.size(); ++i) {
    if (!v[i].is_number() || !numberFits<float>(v[i].get<double>())) return false;
    out[int(i)] = v[i].get<float>();
  }
  if (v.size() == 3) out.a = 1.0f;
  return true;
}

}  // namespace

std::shared_ptr<Material> loadMaterial(const std::filesystem::path& path, std::string& error) {
  const std::string file = path.generic_string();
  std::ifstream in(path);
  if (!in) {
    error = fmt::format("{}: cannot open the material file", file);
    return nullptr;
  }
  nlohmann::json data;
  try {
    data = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    error = fmt::format("{}: not valid JSON at byte {}: {}", file, e.byte, e.what());
    return nullptr;
  }
  if (!data.is_object()) {
    error = fmt::format("{}: expected an object with the material's keys, found {}", file,
                        data.type_name());
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = file;
  // Returns nullptr so that a failed check can set `error` and leave loadMaterial() in one
  // statement.
  auto bad = [&](const std::string& key, const char* expected, const nlohmann::json& found) {
    error = fmt::format("{}: \"{}\" should be {}, found {}", file, key, expected, found.dump());
    return nullptr;
  };
  // nlohmann::json iterates keys in sorted order, whatever the file's order, so "color" comes
  // before "colors" and a "Color" entry inside "colors" wins.
  for (auto it = data.begin(); it != data.end(); ++it) {
    const std::string& key = it.key();
    const nlohmann::json& v = it.value();
    if (key == "color") {
      glm::vec4 c;
      if (!readColour(v, c)) return bad(key, "an array of 3 or 4 numbers (rgba 0..1)", v);
      m->setColor(c);
    } else if (key == "colors") {
      if (!v.is_object()) return bad(key, "an object of named colours", v);
      for (auto c = v.begin(); c != v.end(); ++c) {
        glm::vec4 col;
        if (!readColour(c.value(), col))
          return bad("colors." + c.key(), "an array of 3 or 4 numbers", c.value());
        m->setColor(c.key(), col);
      }
    } else if (key == "transparent" || key == "unlit") {
      if (!v.is_boolean()) return bad(key, "true or false", v);
      (key == "transparent" ? m->transparent : m->unlit) = v.get<bool>();
    } else if (key == "glossiness") {
      if (!v.is_number() || v.get<double>() < 0.0 || v.get<double>() > 1.0)
        return bad(key, "a number from 0 to 1", v);
      m->glossiness = v.get<float>();
    } else {
      error = fmt::format(
          "{}: unknown key \"{}\"; the keys are color, colors, transparent, glossiness, unlit",
          file, key);
      return nullptr;
    }
  }
  return m;
}

}  // namespace pounce
