// SPDX-License-Identifier: MIT
#include "platform/render/gl.h"

namespace tr::gl {

// Expands the header's function list twice, first defining each pointer as null, then filling them
// in list order until `getProc` returns null for a name, which ends the load.
#define TR_GL_DEFINE(type, name) type name = nullptr;
TR_GL_FUNCTIONS(TR_GL_DEFINE)
#undef TR_GL_DEFINE

bool load(void* (*getProc)(const char*), const char** missing) {
#define TR_GL_LOAD(type, name)                        \
  name = reinterpret_cast<type>(getProc("gl" #name)); \
  if (!name) {                                        \
    if (missing) *missing = "gl" #name;               \
    return false;                                     \
  }
  TR_GL_FUNCTIONS(TR_GL_LOAD)
#undef TR_GL_LOAD
  return true;
}

}  // namespace tr::gl
