// SPDX-License-Identifier: MIT
#pragma once
// Shader programs and their uniform locations.
#include <map>
#include <string>
#include <utility>

#include "platform/render/gl.h"

namespace tr::render {

// Compiles and links a program; `defines` go between the version line and the sources, which
// start without one. 0 with the reason in *error.
GLuint compileProgram(const char* vertex, const char* fragment, std::string* error,
                      const std::string& defines);

// Uniform locations, looked up once per program and name.
class UniformLocations {
 public:
  GLint operator()(GLuint program, const char* name);

 private:
  std::map<std::pair<GLuint, std::string>, GLint> locations_;
};

}  // namespace tr::render
