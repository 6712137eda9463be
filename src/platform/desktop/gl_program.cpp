/*
 * Compiles a vertex and a fragment shader and links them into one program, passing the driver's
 * log back through `error` at the first step that fails.
 */
#include "platform/desktop/gl_program.h"

#include <epoxy/gl.h>

namespace cc {
namespace {

// Returns 0 on failure, a name OpenGL never gives to a real shader, so LinkProgram can test for
// it.
GLuint CompileShader(GLenum kind, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == GL_TRUE) return shader;
  char log[1024] = {};
  glGetShaderInfoLog(shader, sizeof log, nullptr, log);
  error = std::string("shader does not compile: ") + log;
  glDeleteShader(shader);
  return 0;
}

}  // namespace

unsigned LinkProgram(const char* vertex, const char* fragment, std::string& error) {
  const GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, error);
  if (vs == 0) return 0;
  const GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, error);
  if (fs == 0) {
    glDeleteShader(vs);
    return 0;
  }
  const GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only flagged by these calls; they are freed once the program that holds
  // them is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok == GL_TRUE) return program;
  char log[1024] = {};
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  error = std::string("shader does not link: ") + log;
  glDeleteProgram(program);
  return 0;
}

}  // namespace cc
