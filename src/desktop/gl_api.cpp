// Shader building for both targets: the body of a stage follows the target's
// preamble, so no shader names a GLSL version itself.
#include "desktop/gl_api.h"

#include <stdexcept>
#include <string>

namespace qv {

namespace {

// Throws with the driver's log when a shader or program did not build; the
// object is deleted first, so a failed start leaves nothing behind.
template <typename GetIv, typename GetLog, typename Delete>
void check(GLuint object, GLenum status, GetIv getIv, GetLog getLog, Delete del, const char* what) {
  GLint ok = 0;
  getIv(object, status, &ok);
  if (ok) return;
  char log[1024] = {};
  getLog(object, sizeof log, nullptr, log);
  del(object);
  throw std::runtime_error(std::string(what) + log);
}

}  // namespace

GLuint compileShader(GLenum kind, const char* body) {
  GLuint s = glCreateShader(kind);
  const char* parts[2] = {kGlslPreamble, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  check(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "OpenGL shader: ");
  return s;
}

GLuint linkProgram(const char* vs, const char* fs) {
  GLuint v = compileShader(GL_VERTEX_SHADER, vs), f = compileShader(GL_FRAGMENT_SHADER, fs);
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  check(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "OpenGL program: ");
  return p;
}

}  // namespace qv
