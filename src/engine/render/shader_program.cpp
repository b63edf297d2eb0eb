/*
 * Turns a pair of GLSL bodies into one linked GL program and sets its uniforms by name. Building
 * puts the version lines in front of each body, compiles both stages and links them; a failing
 * step deletes the GL objects made so far and returns null with the driver's log in `error`.
 * Uniform values go to whichever program is current, so use() must come before set().
 */
#include "engine/render/shader_program.h"

#include "engine/platform/gl_api.h"
#include "engine/render/gl_context.h"

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include <vector>

namespace pounce {
namespace {

std::string infoLog(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log; at least one zeroed
  // byte keeps the result a valid empty string then.
  std::vector<char> text(std::size_t(std::max(length, 1)), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data())
          : glGetShaderInfoLog(object, length, nullptr, text.data());
  return std::string(text.data());
}

// Returns 0 on failure, a name GL never gives a real shader, so callers can test for it. On
// success the caller must delete the shader.
GLuint compile(GLenum stage, const std::string& source, std::string& log) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    log = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::string glslSource(std::string_view body, GlslTarget target) {
  std::string out = target == GlslTarget::Es300
                        ? "#version 300 es\nprecision highp float;\nprecision highp "
                          "int;\nprecision mediump sampler2D;\n"
                        : "#version 330 core\n";
  out += body;
  return out;
}

std::unique_ptr<ShaderProgram> ShaderProgram::build(std::string_view name,
                                                    std::string_view vertexBody,
                                                    std::string_view fragmentBody,
                                                    GlslTarget target, std::string& error) {
  const char* dialect = target == GlslTarget::Es300 ? "GLSL ES 3.00" : "GLSL 3.30";
  std::string log;
  GLuint vs = compile(GL_VERTEX_SHADER, glslSource(vertexBody, target), log);
  if (!vs) {
    error = fmt::format("render: shader \"{}\" vertex stage does not compile as {}: {}", name,
                        dialect, log);
    return nullptr;
  }
  GLuint fs = compile(GL_FRAGMENT_SHADER, glslSource(fragmentBody, target), log);
  if (!fs) {
    glDeleteShader(vs);
    error = fmt::format("render: shader \"{}\" fragment stage does not compile as {}: {}", name,
                        dialect, log);
    return nullptr;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // GL only marks attached shaders for deletion and frees them with the program, so neither path
  // below has to delete them again.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    error = fmt::format("render: shader \"{}\" does not link as {}: {}", name, dialect,
                        infoLog(program, true));
    glDeleteProgram(program);
    return nullptr;
  }
  return std::unique_ptr<ShaderProgram>(new ShaderProgram(program));
}

ShaderProgram::~ShaderProgram() {
  // The name belongs to the context, so with no live context there is nothing left to delete and
  // no GL call is made.
  if (gl::contextLive()) glDeleteProgram(program_);
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

int ShaderProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  const int loc = glGetUniformLocation(program_, uniform);
  // A -1 is cached too, so a missing uniform costs one driver query. Cached locations stay valid
  // because the program is linked only once, in build().
  locations_.emplace(uniform, loc);
  return loc;
}

void ShaderProgram::set(const char* u, float v) {
  glUniform1f(location(u), v);
}
void ShaderProgram::set(const char* u, int v) {
  // Samplers are set through this overload as well, with the number of their texture unit.
  glUniform1i(location(u), v);
}
void ShaderProgram::set(const char* u, const glm::vec2& v) {
  glUniform2fv(location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* u, const glm::vec3& v) {
  glUniform3fv(location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* u, const glm::vec4& v) {
  glUniform4fv(location(u), 1, glm::value_ptr(v));
}
void ShaderProgram::set(const char* u, const glm::mat3& v) {
  // GLM stores matrices by column, as GLSL expects, so no transpose is asked for.
  glUniformMatrix3fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}
void ShaderProgram::set(const char* u, const glm::mat4& v) {
  glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(v));
}

}  // namespace pounce
