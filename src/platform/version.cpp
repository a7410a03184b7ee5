// SPDX-License-Identifier: MIT
#include "platform/version.h"

namespace tr {

const char* gameVersion() {
  return TR_VERSION;
}

}  // namespace tr
