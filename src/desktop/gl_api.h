// The OpenGL entry points and the shader preamble of the target: desktop
// OpenGL 3.3 core in the window game, OpenGL ES 3.0 (WebGL 2) in the browser.
// Shaders are written once, without a version line; compileShader() puts the
// target's version and default precisions in front, so the two front ends
// draw with the same source.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#endif

namespace qv {

#ifdef __EMSCRIPTEN__
// ES has no default float precision in fragment shaders; highp keeps fog and
// texture coordinates of far road pieces as exact as on the desktop.
inline constexpr const char* kGlslPreamble = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kGlslPreamble = "#version 330 core\n";
#endif

// Compiles one shader stage from its body (no version line); throws
// std::runtime_error with the driver's log when it does not build.
[[nodiscard]] GLuint compileShader(GLenum kind, const char* body);
// Links a program from two bodies; the shaders are deleted once linked.
[[nodiscard]] GLuint linkProgram(const char* vertexBody, const char* fragmentBody);

}  // namespace qv
