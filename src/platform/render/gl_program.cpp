// SPDX-License-Identifier: MIT
#include "platform/render/gl_program.h"

namespace tr::render {

namespace {

// Builds a GL program from two shader sources, giving 0 on failure with the driver's log in *error
// if one was passed, and remembers uniform locations for the passes that set them each frame.
GLuint compile(GLenum kind, const char* source, std::string* error) {
  GLuint s = gl::CreateShader(kind);
  gl::ShaderSource(s, 1, &source, nullptr);
  gl::CompileShader(s);
  GLint ok = 0;
  gl::GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error) *error = std::string("shader: ") + log;
    gl::DeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint compileProgram(const char* vs, const char* fs, std::string* error,
                      const std::string& defines) {
  // GLSL wants #version ahead of other code, so the defines follow it, each ending in its own
  // newline to stay off the source's first line.
  const std::string head = "#version 330 core\n" + defines;
  const std::string vsText = head + vs, fsText = head + fs;
  GLuint v = compile(GL_VERTEX_SHADER, vsText.c_str(), error);
  // Skipped after a failed vertex stage, so *error keeps the first reason.
  GLuint f = v ? compile(GL_FRAGMENT_SHADER, fsText.c_str(), error) : 0;
  if (!v || !f) return 0;
  GLuint p = gl::CreateProgram();
  gl::AttachShader(p, v);
  gl::AttachShader(p, f);
  gl::LinkProgram(p);
  // Still attached, the shaders are only marked here and go with the program.
  gl::DeleteShader(v);
  gl::DeleteShader(f);
  GLint ok = 0;
  gl::GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    gl::GetProgramInfoLog(p, sizeof log, nullptr, log);
    if (error) *error = std::string("program: ") + log;
    return 0;
  }
  return p;
}

GLint UniformLocations::operator()(GLuint p, const char* name) {
  auto key = std::make_pair(p, std::string(name));
  auto it = locations_.find(key);
  if (it != locations_.end()) return it->second;
  GLint l = gl::GetUniformLocation(p, name);
  // A missing uniform's -1 is kept too, and glUniform calls ignore it.
  locations_.emplace(std::move(key), l);
  return l;
}

}  // namespace tr::render
