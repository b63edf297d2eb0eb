// ShaderProgram: a vertex and a fragment shader linked together. Sources are written without
// a version line, in the part of GLSL that 3.30 core and ES 3.00 share; the line (and the ES
// precision defaults) are put in front when compiling for the context at hand.
#pragma once

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pounce {

enum class GlslTarget {
  Core330,  ///< "#version 330 core"
  Es300,    ///< "#version 300 es" with highp defaults
};

/// The source as compiled for `target`: version line, defaults, then the body.
[[nodiscard]] std::string glslSource(std::string_view body, GlslTarget target);

class ShaderProgram {
 public:
  /// Compiles and links; null with `error` holding the driver's log, naming `name`.
  [[nodiscard]] static std::unique_ptr<ShaderProgram> build(std::string_view name,
                                                            std::string_view vertexBody,
                                                            std::string_view fragmentBody,
                                                            GlslTarget target, std::string& error);
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ~ShaderProgram();

  void use() const;
  [[nodiscard]] unsigned name() const noexcept { return program_; }
  /// -1 for a uniform the program lacks (or the compiler removed); setting it does nothing.
  [[nodiscard]] int location(const char* uniform);
  void set(const char* uniform, float v);
  void set(const char* uniform, int v);
  void set(const char* uniform, const glm::vec2& v);
  void set(const char* uniform, const glm::vec3& v);
  void set(const char* uniform, const glm::vec4& v);
  void set(const char* uniform, const glm::mat3& v);
  void set(const char* uniform, const glm::mat4& v);

 private:
  explicit ShaderProgram(unsigned program) : program_(program) {}
  unsigned program_;
  std::unordered_map<std::string, int> locations_;
};

}  // namespace pounce
