// Material: how a surface looks: the main colour, other named colours, blending and gloss.
// Materials are assets (JSON under assets/materials/), shared by every renderer naming the
// same file; MeshRenderer::material() gives one object its own copy to change.
//
// The main colour is the colour property named "Color": color() and setColor(c) read and write
// that same entry, so code that sets "Color" by name changes what is drawn.
// "EmissionColor", when present, is added on top of the lit colour (glowing things).
// A material is drawn with alpha blending when `transparent` is set or its main colour's alpha
// is below 1; otherwise alpha is ignored.
//
// File format (every key optional):
//   { "color": [r, g, b, a], "colors": {"EmissionColor": [r, g, b, a]},
//     "transparent": false, "glossiness": 0.2, "unlit": false }
#pragma once

#include <glm/vec4.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace pounce {

class Material {
 public:
  static constexpr const char* AssetKind = "a material";
  static constexpr const char* MainColor = "Color";

  Material();

  /// The main colour (the "Color" property), rgba 0..1.
  [[nodiscard]] glm::vec4 color() const { return getColor(MainColor); }
  void setColor(const glm::vec4& c) { setColor(MainColor, c); }
  /// A named colour; opaque black when the material has none of that name.
  [[nodiscard]] glm::vec4 getColor(std::string_view name) const;
  void setColor(std::string_view name, const glm::vec4& c);
  [[nodiscard]] bool hasColor(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, glm::vec4, std::less<>>& colors() const noexcept {
    return colors_;
  }

  bool transparent = false;  ///< always alpha-blend, whatever the main colour's alpha
  float glossiness = 0.2f;   ///< 0 matte .. 1 shiny highlight
  bool unlit = false;        ///< the colour as is, without light or shade
  std::string name;          ///< the file it came from ("materials/wall.json"), for logs

  /// Whether the renderer blends it (see the banner).
  [[nodiscard]] bool blended() const { return transparent || color().a < 1.0f; }

 private:
  std::map<std::string, glm::vec4, std::less<>> colors_;
};

/// Reads a material file; null with `error` naming the file and the bad key otherwise.
[[nodiscard]] std::shared_ptr<Material> loadMaterial(const std::filesystem::path& path,
                                                     std::string& error);

}  // namespace pounce
